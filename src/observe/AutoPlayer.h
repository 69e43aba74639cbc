#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "chain/Sphere.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "observe/ShotPlanner.h"

class World;

// The built-in player (--autoplay). Once a frame, before the world steps, it looks at the board
// and acts only through the pointer, as a person would: a press on the board fires the current
// ball toward it, a press on the cannon body swaps the two balls, and the second-chance offer
// is declined with its own button. Each press is released on the next frame, so one press is
// one shot. It draws no random numbers: a seed and a level give the same game every time.
class AutoPlayer {
 public:
  // A declined offer is pressed again after this many frames if it is still up.
  static constexpr int BUTTON_RETRY_FRAMES = 30;
  // The object of the second-chance dialog's give-up button.
  static constexpr const char* GIVE_UP_BUTTON = "Button_Give up";

  // Looks at the board and queues this frame's pointer events; call before World::Step.
  void Act(World& world);

  // Shots the cannon fired on this player's presses.
  int Shots() const { return shots_; }
  // One line on the session: "level N: won score S stars K hole H shots M time T.Ts" (lost
  // when the level was lost, unfinished while it is still being played; H balls reached the
  // hole).
  // `endTime`: game time at which the level was decided (default: now).
  std::string Summary(const World& world, std::optional<float> endTime = {}) const;
  // True when a press on the board would fire now: the game-state stack is normal, the
  // level is being played, no dialog is up and the cannon holds a ball.
  static bool ReadyToFire();
  // Adds the bosses a shot can strike now to the board the player plans on.
  static void ReadBosses(const World& world, Board& board);
  // Screen pixels of a press that fires along `line`: a point of the flight line (a turning
  // cannon) or above the rail at the shot's x (a rail cannon), on the screen and clear of
  // the cannon body and every other pointer target. None when no such point is found.
  static std::optional<Vec3> PressPoint(World& world, const Board& board, const ShotLine& line);

 private:
  enum class Held { None, Shot, Swap, Button };

  void Press(World& world, const Vec3& screen, Held what);
  // Presses the second-chance dialog's give-up button; false when that dialog is not up.
  bool DeclineSecondChance(World& world);

  Held held_ = Held::None;
  Vec3 pressedAt_;          // screen pixels of the press being held
  Ref<Sphere> loaded_;      // the ball in the mouth when the shot was pressed
  bool exchanged_ = false;  // swapped since the last shot: the next decision fires
  int shots_ = 0;
  std::int64_t nextButtonFrame_ = 0;
};
