#pragma once

#include <algorithm>
#include <cmath>

// Small value types of the engine: positions in world units (z toward the viewer is negative),
// rotations as unit quaternions, colours as linear RGBA in [0, 1].

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

  constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
  Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3& o) const = default;

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  // Unit vector, or the zero vector when the length is at most 0.00001.
  Vec3 Normalized() const {
    const float len = Length();
    return len > 0.00001f ? *this / len : Vec3{};
  }
};

constexpr Vec3 operator*(float s, const Vec3& v) {
  return v * s;
}
inline float Distance(const Vec3& a, const Vec3& b) {
  return (a - b).Length();
}
constexpr float Dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * t;
}
// Angle in degrees between two vectors; 0 when either is degenerate.
float AngleDegrees(const Vec3& a, const Vec3& b);
// A straight step from `from` toward `to` of at most `maxStep`, never overshooting.
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep);
// Critically damped smoothing toward a target (the classic game-engine SmoothDamp), keeping
// its state in `velocity`.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float deltaTime, float maxSpeed = INFINITY);

// Float comparison with a relative tolerance and a tiny absolute floor.
bool Approximately(float a, float b);

constexpr float DEG_TO_RAD = 0.017453292519943295f;
constexpr float RAD_TO_DEG = 57.29577951308232f;

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat AngleAxis(float degrees, const Vec3& axis);
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat FromZ(float degrees) { return AngleAxis(degrees, {0, 0, 1}); }
  // The shortest rotation taking `from` onto `to` (both need not be unit length).
  static Quat FromTo(const Vec3& from, const Vec3& to);

  Quat operator*(const Quat& o) const;
  Vec3 Rotate(const Vec3& v) const;
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  // Rotation about z in degrees, for objects that only turn in the plane.
  float ZDegrees() const;
  bool operator==(const Quat& o) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color Rgb(int rgb, float alpha = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color& o) const = default;
};

constexpr float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
