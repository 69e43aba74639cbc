/*
 * Animates object positions and plain numbers along easing curves. The creating calls only store a
 * tween; Step later waits out its delay, calls Begin to fix the start, path and duration, and then
 * calls Apply each frame with the elapsed fraction. Stopping and finishing just set a flag, and
 * Step removes flagged tweens once its loop is over. Callbacks may add tweens while Step runs, so
 * it walks the list by index up to the count it began with.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/World.h"

namespace {
constexpr float PI_F = 3.14159265358979f;

struct EaseName {
  const char* name;
  Ease ease;
};
constexpr EaseName EASE_NAMES[] = {
    {"linear", Ease::Linear},
    {"easeInSine", Ease::EaseInSine},
    {"easeOutSine", Ease::EaseOutSine},
    {"easeInOutSine", Ease::EaseInOutSine},
    {"easeInQuad", Ease::EaseInQuad},
    {"easeOutQuad", Ease::EaseOutQuad},
    {"easeInOutQuad", Ease::EaseInOutQuad},
    {"easeOutCubic", Ease::EaseOutCubic},
    {"easeInOutCubic", Ease::EaseInOutCubic},
    {"easeOutExpo", Ease::EaseOutExpo},
    {"easeOutBack", Ease::EaseOutBack},
    {"easeOutBounce", Ease::EaseOutBounce},
};

// Uniform Catmull-Rom point between b and c.
Vec3 CatmullRom(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, float u) {
  // At u = 0 this gives b and at u = 1 it gives c, so neighbouring sections meet at the given
  // points.
  const float u2 = u * u, u3 = u2 * u;
  return ((b * 2) + (c - a) * u + (a * 2 - b * 5 + c * 4 - d) * u2 + (b * 3 - a - c * 3 + d) * u3) *
         0.5f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::EaseInSine:
      return 1 - std::cos(t * PI_F / 2);
    case Ease::EaseOutSine:
      return std::sin(t * PI_F / 2);
    case Ease::EaseInOutSine:
      return -(std::cos(PI_F * t) - 1) / 2;
    case Ease::EaseInQuad:
      return t * t;
    case Ease::EaseOutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::EaseInOutQuad:
      // The halves meet at 0.5 and mirror each other: t = 0.25 gives 0.125 and t = 0.75 gives
      // 0.875.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::EaseOutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::EaseInOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::EaseOutExpo:
      // The formula reaches only about 0.999 at t = 1, so the end is set to exactly 1.
      return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::EaseOutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      // Rises above 1 before settling, for example to about 1.088 at t = 0.5, so callers must
      // accept results outside [0, 1].
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    case Ease::EaseOutBounce: {
      // n1 is d1 squared, so the first arc reaches exactly 1 at t = 1 / d1, and each later arc
      // starts from 1 again. At t = 0.5 the second arc gives about 0.766.
      const float n1 = 7.5625f, d1 = 2.75f;
      if (t < 1 / d1) {
        return n1 * t * t;
      }
      if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
      }
      if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
      }
      t -= 2.625f / d1;
      return n1 * t * t + 0.984375f;
    }
  }
  return t;
}

// The match is exact, including case, and `out` keeps its value when nothing matches.
bool EaseFromName(std::string_view name, Ease& out) {
  for (const auto& e : EASE_NAMES) {
    if (name == e.name) {
      out = e.ease;
      return true;
    }
  }
  return false;
}

TweenId TweenSystem::MoveTo(GameObject& obj, const Vec3& target, TweenArgs args) {
  Tween t;
  t.id = ++lastId_;
  t.kind = Kind::Move;
  t.owner.Reset(&obj);
  t.createdFrame = obj.world().FrameCount();
  // Step compares this with the current frame to hold the tween back until the next one.
  t.path = {target};
  t.args = std::move(args);
  // elapsed keeps its default of -1, which tells Step that Begin has not run yet.
  t.delayLeft = t.args.delay;
  tweens_.push_back(std::move(t));
  return lastId_;
}

TweenId TweenSystem::MoveAlong(GameObject& obj, std::vector<Vec3> points, TweenArgs args) {
  Tween t;
  t.id = ++lastId_;
  t.kind = Kind::Path;
  t.owner.Reset(&obj);
  t.createdFrame = obj.world().FrameCount();
  t.path = std::move(points);
  t.args = std::move(args);
  t.delayLeft = t.args.delay;
  tweens_.push_back(std::move(t));
  return lastId_;
}

TweenId TweenSystem::Value(GameObject& owner, float from, float to, TweenArgs args,
                           std::function<void(float)> onUpdate) {
  Tween t;
  t.id = ++lastId_;
  t.kind = Kind::Number;
  t.owner.Reset(&owner);
  t.createdFrame = owner.world().FrameCount();
  t.from = from;
  t.to = to;
  t.onUpdate = std::move(onUpdate);
  t.args = std::move(args);
  t.args.speed = 0;
  t.delayLeft = t.args.delay;
  tweens_.push_back(std::move(t));
  return lastId_;
}

void TweenSystem::Stop(TweenId id) {
  for (auto& t : tweens_) {
    if (t.id == id) {
      // Only flagged, because this may be called from a callback while Step is walking the list.
      t.stopped = true;
    }
  }
}

void TweenSystem::StopAll(GameObject& owner) {
  for (auto& t : tweens_) {
    if (t.owner.Get() == &owner) {
      t.stopped = true;
    }
  }
}

// A tween still waiting out its delay counts as running.
bool TweenSystem::IsRunning(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [id](const Tween& t) { return t.id == id && !t.stopped; });
}

void TweenSystem::Begin(Tween& t) {
  GameObject* obj = t.owner.Get();
  t.elapsed = 0;
  if (t.kind == Kind::Number) {
    t.duration = t.args.time;
    return;
  }
  // Read when the delay is over, not at creation, so the move starts from wherever the object is
  // by then.
  t.start = t.args.local ? obj->LocalPosition() : obj->Position();
  if (t.kind == Kind::Move) {
    const Vec3 target = t.path.front();
    t.path = {t.start, target};
  } else if (t.path.size() >= 2) {
    // Sample a Catmull-Rom curve through the points, ends extended by mirroring.
    std::vector<Vec3> c;
    // The curve needs a neighbour on both sides of each section, so an extra point is added before
    // the first and after the last.
    c.push_back(t.path[0] * 2 - t.path[1]);
    c.insert(c.end(), t.path.begin(), t.path.end());
    c.push_back(t.path.back() * 2 - t.path[t.path.size() - 2]);
    std::vector<Vec3> samples;
    constexpr int PER_SECTION = 16;
    // Each window of four points yields 16 samples: 3 points become 5 with the mirrored ends,
    // giving 2 sections and, with the final point, 33 samples.
    for (std::size_t k = 0; k + 3 < c.size(); ++k) {
      for (int i = 0; i < PER_SECTION; ++i) {
        samples.push_back(CatmullRom(c[k], c[k + 1], c[k + 2], c[k + 3], float(i) / PER_SECTION));
      }
    }
    samples.push_back(t.path.back());
    t.path = std::move(samples);
  }
  t.pathLengths.assign(1, 0);
  for (std::size_t i = 1; i < t.path.size(); ++i) {
    // Running totals let Apply find a place by distance: steps of 5 and 6 units are stored as 0,
    // 5, 11.
    t.pathLengths.push_back(t.pathLengths.back() + Distance(t.path[i - 1], t.path[i]));
  }
  const float length = t.pathLengths.back();
  // A length of 11 at speed 2 lasts 5.5 seconds.
  t.duration = t.args.speed > 0 ? length / t.args.speed : t.args.time;
}

void TweenSystem::Apply(Tween& t, float fraction) {
  const float eased = Evaluate(t.args.ease, fraction);
  if (t.kind == Kind::Number) {
    // The last step uses `to` itself, so rounding or the easing curve cannot leave it slightly
    // off.
    const float value = fraction >= 1 ? t.to : t.from + (t.to - t.from) * eased;
    if (t.onUpdate) {
      t.onUpdate(value);
    }
    return;
  }
  GameObject* obj = t.owner.Get();
  Vec3 p = t.path.back();
  if (fraction < 1 && t.path.size() >= 2) {
    const float target = eased * t.pathLengths.back();
    // Finds the segment holding the distance: with lengths 0, 5, 11 and target 8, i is 2 and u is
    // 3 / 6 = 0.5. The clamp keeps i on a real segment when easing takes the target below 0 or
    // past the end.
    auto it = std::upper_bound(t.pathLengths.begin(), t.pathLengths.end(), target);
    const std::size_t i = std::clamp<std::size_t>(it - t.pathLengths.begin(), 1, t.path.size() - 1);
    const float segment = t.pathLengths[i] - t.pathLengths[i - 1];
    // Repeated points make a segment of zero length, which must not be divided by.
    const float u = segment > 0 ? (target - t.pathLengths[i - 1]) / segment : 1;
    p = Lerp(t.path[i - 1], t.path[i], u);
  }
  if (t.args.local) {
    obj->SetLocalPosition(p);
  } else {
    obj->SetPosition(p);
  }
}

void TweenSystem::Step(float dt) {
  // Tweens started by completion calls begin on the next step.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween& t = tweens_[i];
    // Checked before anything reads the owner, since the lines below and Begin dereference it.
    if (t.stopped || !t.owner) {
      t.stopped = true;
      continue;
    }
    // A tween made earlier in this frame (by a Start, an Update or a contact) starts counting
    // from the next frame; otherwise it would be a frame ahead and end a frame early.
    if (t.createdFrame == t.owner->world().FrameCount()) {
      continue;
    }
    if (t.elapsed < 0) {
      // The small tolerance keeps a rounding remainder from costing one more frame of delay.
      if (t.delayLeft > 1e-6f) {
        t.delayLeft -= dt;
        if (t.delayLeft > 1e-6f) {
          continue;
        }
      }
      Begin(tweens_[i]);
    }
    Tween& cur = tweens_[i];
    cur.elapsed += dt;
    // A duration of zero or less finishes at once, which also keeps it out of the division below.
    const bool done = cur.duration <= 0 || cur.elapsed >= cur.duration - 1e-5f;
    Apply(cur, done ? 1 : cur.elapsed / cur.duration);
    if (done) {
      // Move the completion out before calling it: it may start new tweens.
      Tween& fin = tweens_[i];
      // Set before the completion runs, so IsRunning is already false for this tween inside it.
      fin.stopped = true;
      auto onComplete = std::move(fin.args.onComplete);
      const std::string message = fin.args.completeMessage;
      Ref<GameObject> targetRef = fin.args.messageTarget ? fin.args.messageTarget : fin.owner;
      if (onComplete) {
        onComplete();
      }
      if (!message.empty() && targetRef) {
        targetRef->SendMessage(message);
      }
    }
  }
  // Erasing waits until here because removing entries inside the loop would shift the indexes it
  // relies on.
  std::erase_if(tweens_, [](const Tween& t) { return t.stopped; });
}
