#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Which chain-wide transitions are under way in the play session. Transitions overlap and the
// same kind can run more than once at a time, so this is a list of entries, not one value.
// Everything is class-wide; there are no instances.
class GameState {
 public:
  enum class State : int32_t {
    Normal = 0,           // the base entry, present exactly once
    Flying = 1,           // a shot ball is in flight
    Joining = 2,          // a ball is sliding into its slot in a chain
    Reversing = 3,        // a segment rolls back to close a gap
    ReplacingPusher = 4,  // a segment drives back into a pusher to take its place
    Backwarding = 5,      // a timed backward movement of all chains
  };

  GameState() = delete;

  // Entries in the order they were added; the Normal entry is never removed.
  static std::vector<State> states;
  // Freezes every chain (except the path-trace marker) while a covering dialog is open.
  static bool pauseGame;

  // Starts a play session: a single Normal entry, whatever the previous session left.
  static void Init();

  // Each Begin appends one entry, even when an equal one is already there.
  static void BeginFlying();
  static void BeginJoining();
  static void BeginReversing();
  static void BeginReplacingPusher();
  static void BeginBackwarding();

  // Each End removes the first matching entry; false (nothing changed) when there is none.
  static bool EndFlying();
  static bool EndJoining();
  static bool EndReversing();
  static bool EndReplacingPusher();
  static bool EndBackwarding();

  // True when no transition is under way: the list is exactly one Normal entry.
  static bool IsNormal();
  static bool IsReversing();
  static bool IsReplacingPusher();
  static bool IsBackwarding();
  static bool IsJoining();

  static State GetLastState();

 private:
  static bool Remove(State state);
  static bool Contains(State state);
};

// Exact value names ("Normal", "Flying", ...); an empty view for a value outside the enum.
std::string_view ToString(GameState::State state);
