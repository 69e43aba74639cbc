/*
 * Vector easing and quaternion rotation. Callers give and get angles in degrees; radians appear
 * only around the trigonometric calls. Input without a direction gives a zero angle or a default
 * Quat instead of a division by zero.
 */
#include "engine/Math.h"

#include <limits>

float AngleDegrees(const Vec3& a, const Vec3& b) {
  const float denom = std::sqrt(a.SqrLength() * b.SqrLength());
  if (denom < 1e-15f) {
    return 0;
  }
  // Rounding can push the quotient just past 1, where acos gives NaN.
  const float c = std::clamp(Dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(c) * RAD_TO_DEG;
}

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
  const Vec3 d = to - from;
  const float dist = d.Length();
  if (dist <= maxStep || dist == 0) {
    return to;
  }
  return from + d / dist * maxStep;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x): at x = 1 it is 1 / 2.715, about 0.368.
  const float expFactor = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float changeLen = change.Length();
  if (changeLen > maxChange) {
    // With maxSpeed 10 and smoothTime 0.5, a target farther than 5 away pulls as if it were 5
    // away.
    change = change / changeLen * maxChange;
  }
  const Vec3 clampedTarget = current - change;
  const Vec3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * expFactor;
  Vec3 result = clampedTarget + (change + temp) * expFactor;
  // Never overshoot the original target.
  if (Dot(target - current, result - target) > 0) {
    // A positive dot product puts the result beyond the target as seen from current, so it snaps
    // there and the velocity becomes zero.
    result = target;
    velocity = (result - target) / deltaTime;
  }
  return result;
}

bool Approximately(float a, float b) {
  // The tolerance grows with the values, about 0.001 at 1000, and has a floor so that numbers near
  // zero can still match.
  const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                   std::numeric_limits<float>::epsilon() * 8);
  return std::fabs(a - b) < tolerance;
}

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
  const Vec3 n = axis.Normalized();
  if (n.SqrLength() == 0) {
    return {};
  }
  // Rotate applies the quaternion twice over, so it stores half the angle: 90 degrees about z
  // gives z = w = 0.707.
  const float half = degrees * DEG_TO_RAD * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied z, then x, then y, as the usual game-engine convention.
  return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

Quat Quat::FromTo(const Vec3& from, const Vec3& to) {
  const Vec3 a = from.Normalized();
  const Vec3 b = to.Normalized();
  if (a.SqrLength() == 0 || b.SqrLength() == 0) {
    return {};
  }
  const float d = Dot(a, b);
  if (d < -0.999999f) {
    // Opposite vectors: turn half way round any axis perpendicular to `a`.
    Vec3 axis = Cross({1, 0, 0}, a);
    // The first cross product vanishes when `a` lies along x; the y axis is then perpendicular.
    if (axis.SqrLength() < 1e-6f) {
      axis = Cross({0, 1, 0}, a);
    }
    return AngleAxis(180, axis);
  }
  const Vec3 c = Cross(a, b);
  // Normalizing does the halving: perpendicular vectors give a unit cross product and w = 1, which
  // scale to 0.707 each, a 90 degree turn.
  return Quat{c.x, c.y, c.z, 1 + d}.Normalized();
}

// The right operand turns first, so the order of factors matters.
Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(const Vec3& v) const {
  const Vec3 u{x, y, z};
  // This short form holds only for a unit quaternion.
  const Vec3 t = Cross(u, v) * 2.0f;
  return v + t * w + Cross(u, t);
}

Quat Quat::Normalized() const {
  const float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len == 0) {
    return {};
  }
  return {x / len, y / len, z / len, w / len};
}

float Quat::ZDegrees() const {
  const Vec3 right = Rotate({1, 0, 0});
  return std::atan2(right.y, right.x) * RAD_TO_DEG;
}
