#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Roster.h"

// A tutorial hint, shown once and remembered as done.
class Guide : public Behaviour, public Roster<Guide> {
 public:
  // After BeatBoss2, the first level's lessons: shooting, matching, the boosters; then one
  // lesson for each kind of ball, shown the first time one rolls onto the board, and one for
  // the cannon on a rail.
  enum class Type : std::int32_t {
    SwitchBalls,
    TipSkipBall,
    TipSwitchBalls,
    BeatBoss2,
    ClickToShoot,
    MatchThree,
    UseBoosters,
    HiddenBall,
    StoneBall,
    BlackBall,
    IcedBall,
    ShieldedBall,
    ChangingBall,
    BoosterBall,
    RailCannon
  };

  // ---- The hint placed in a scene -----------------------------------------------------------

  Type type = Type::SwitchBalls;
  // The visible hint; inactive while hidden.
  Ref<GameObject> content;
  std::string messageText;
  // Seconds after Show until the hint completes itself; negative (the authored -1): never.
  float autoHideAfterTime = -1;

  void Show();
  void SetMessage(const std::string& message) { messageText = message; }
  // Hides the hint and stores it as done.
  void Done();
  bool IsContentActive() const { return content && content->ActiveSelf(); }

  static std::string_view TypeName(Type type);

  // ---- Stored completion flags ("is_guide_" + type name + "_done", default false) ----------
  // Read from the store once and kept until any stored value changes: lessons ask every frame.

  static bool IsDone(Type type);
  static void SetDone(Type type, bool isDone);
};
