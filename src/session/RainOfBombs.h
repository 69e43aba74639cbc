#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Routine.h"

class GameObject;
class World;

// The rain of bombs: six bombs fall one after another onto the chains. The routine belongs to
// the play scene's template registry (MonoUtils), which counts the rains under way; it lives
// here because the registry sits below the session and cannot reach it.
//
// A falling bomb is a copy of MonoUtils::rainBomb. When that template is a bomb ball flagged
// as flying, the bomb holds one flying entry of the game-state stack from the moment it starts
// to fall, and its trigger volume wakes only when it arrives, so it strikes the ball it was
// aimed at as a bomb shot does (and nothing on its way down). A bomb that arrives where no
// ball is any more goes, and its entry with it. The next bomb, aimed afresh, follows the gap
// after the last whether or not that one has landed; the rain waits only while the chains are
// busy (a roll-back, a join, a shot), and so while a landed bomb's blast settles.
class RainOfBombs {
 public:
  RainOfBombs() = delete;

  static constexpr int BOMBS = 6;
  // Least seconds between two bombs, and the pace at which the rain checks again.
  static constexpr float DROP_GAP = 0.6f;
  static constexpr float POLL = 0.1f;
  static constexpr float FALL_TIME = 0.7f;
  // The rain counts as under way this long after its last bomb.
  static constexpr float END_WAIT = 0.6f;
  // Where a bomb starts, from its target: up and to the left, in front of the board.
  static constexpr Vec3 DROP_OFFSET{-3, 8, -4};

  // Starts a rain on MonoUtils::instance; false (nothing happens) when there is none.
  static bool Start();
  // The rain itself, a routine on MonoUtils::instance.
  static Routine RainBomb();

  // Which of `positions` ball positions (all paths, interleaved by rank) a bomb aims at. Needs
  // at least one.
  static int ChooseTarget(int positions);
  // Drops one bomb from `templateName` onto `target`; the new bomb, or none.
  static GameObject* DropBomb(World& world, const std::string& templateName, const Vec3& target);
};
