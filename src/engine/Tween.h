#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

// Named easing curves; `EaseOutSine` is the default of every tween.
enum class Ease {
  Linear,
  EaseInSine,
  EaseOutSine,
  EaseInOutSine,
  EaseInQuad,
  EaseOutQuad,
  EaseInOutQuad,
  EaseOutCubic,
  EaseInOutCubic,
  EaseOutExpo,
  EaseOutBack,
  EaseOutBounce,
};
float Evaluate(Ease ease, float t);
// Looks an easing up by its name ("linear", "easeOutSine", ...); false when unknown.
bool EaseFromName(std::string_view name, Ease& out);

struct TweenArgs {
  // Exactly one of these sets the pace; a speed (world units per second) wins when positive.
  float speed = 0;
  float time = 1;
  float delay = 0;
  Ease ease = Ease::EaseOutSine;
  bool local = false;  // move in the parent's space instead of the world's
  std::function<void()> onComplete;
  // Name of a method called on the moved object (or `messageTarget`) at the end.
  std::string completeMessage;
  Ref<GameObject> messageTarget;
};

using TweenId = std::uint64_t;

// Moves objects and numbers over time. Every tween belongs to an object and ends with it.
class TweenSystem {
 public:
  // Moves `obj` to `target`.
  TweenId MoveTo(GameObject& obj, const Vec3& target, TweenArgs args);
  // Moves `obj` along a smooth curve through `points` (from the first to the last).
  TweenId MoveAlong(GameObject& obj, std::vector<Vec3> points, TweenArgs args);
  // Tweens a number from `from` to `to`; onUpdate gets each step's value. `args.speed` is
  // ignored: a value tween is paced by time.
  TweenId Value(GameObject& owner, float from, float to, TweenArgs args,
                std::function<void(float)> onUpdate);
  // Stops a tween without its completion call.
  void Stop(TweenId id);
  void StopAll(GameObject& owner);
  bool IsRunning(TweenId id) const;
  std::size_t Count() const { return tweens_.size(); }

  // Advances every tween by one frame of `dt` seconds.
  void Step(float dt);

 private:
  enum class Kind { Move, Path, Number };
  struct Tween {
    TweenId id;
    Kind kind;
    Ref<GameObject> owner;
    TweenArgs args;
    Vec3 start;
    std::vector<Vec3> path;          // curve samples for Path
    std::vector<float> pathLengths;  // cumulative lengths of the samples
    float from = 0, to = 0;
    std::function<void(float)> onUpdate;
    float duration = 0;
    float elapsed = -1;  // < 0 until the delay has passed and the start is taken
    float delayLeft = 0;
    std::int64_t createdFrame = 0;  // the world frame the tween was made in
    bool stopped = false;
  };
  void Begin(Tween& t);
  void Apply(Tween& t, float fraction);

  std::vector<Tween> tweens_;
  TweenId lastId_ = 0;
};
