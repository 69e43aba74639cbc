#pragma once

#include <string>
#include <vector>

#include "engine/Drawable.h"
#include "engine/Event.h"
#include "engine/Object.h"

class Sphere;

// The short screen shake after big explosions and chain reactions. Some players prefer a still
// screen, so it is a stored choice, on unless they turn it off.
struct ScreenShake {
  static constexpr const char* PREF_KEY = "screen_shake";
  static bool Enabled();
  static void SetEnabled(bool enabled);
};

// What the player sees and hears of every exploding group on top of the balls' own pops: a
// burst in the group's colour that grows with the group, the points floating up from it, the
// match sound climbing one step with each explosion of a chain reaction, and a shake of the
// screen for big groups and chain reactions. Looks and sounds only: nothing here touches play.
class ExplosionFeedback : public Behaviour {
 public:
  // Groups of this many balls, and the second explosion of a shot onward, shake the screen.
  static constexpr int SHAKE_GROUP = 5;
  static constexpr int SHAKE_STEP = 2;
  static constexpr float SHAKE_SECONDS = 0.35f;
  static constexpr float SHAKE_REACH = 0.14f;  // world units at the start of a shake
  // The match sound's rise per step of a chain reaction, and its highest pitch.
  static constexpr float PITCH_STEP = 0.12f;
  static constexpr float MAX_PITCH = 1.8f;

  void Start() override;
  // Lets the shake die away.
  void Update() override;
  void OnDestroy() override;

  void OnGroupExploded(const std::vector<Sphere*>& group);
  // Explosions since the latest shot, this one included.
  int ChainStep() const { return step_; }
  float ShakeLeft() const { return shakeLeft_; }

 private:
  Ref<Sphere> lastShot_;
  int step_ = 0;
  float shakeLeft_ = 0;
};

// "+N" rising from an explosion and fading away; it goes by itself.
class PointsPopup : public Drawable {
 public:
  static constexpr float LIFE = 1.1f;
  static constexpr float RISE = 1.2f;  // world units over its life

  std::string text;
  Color color{1, 1, 1, 1};

  // A popup at `position` that goes after LIFE seconds.
  static PointsPopup* Show(World& world, const Vec3& position, int points, Color color);
  void Draw(Canvas& canvas) override;

 private:
  float born_ = 0;
};
