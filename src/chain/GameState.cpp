/*
 * Tracks overlapping chain transitions in one class-wide list. Each Begin appends an entry and
 * each End takes one equal entry out again, so a transition begun twice stays reported until it
 * has been ended twice. The Is queries scan the list, and Init replaces it whole at the start of a
 * session.
 */
#include "chain/GameState.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "chain/EnumNames.h"

// Starts out as after Init, so a query made before the first session still sees Normal.
std::vector<GameState::State> GameState::states = {GameState::State::Normal};
bool GameState::pauseGame = false;

void GameState::Init() {
  states = {State::Normal};
}

void GameState::BeginFlying() {
  states.push_back(State::Flying);
}
void GameState::BeginJoining() {
  states.push_back(State::Joining);
}
void GameState::BeginReversing() {
  states.push_back(State::Reversing);
}
void GameState::BeginReplacingPusher() {
  states.push_back(State::ReplacingPusher);
}
void GameState::BeginBackwarding() {
  states.push_back(State::Backwarding);
}

bool GameState::EndFlying() {
  return Remove(State::Flying);
}
bool GameState::EndJoining() {
  return Remove(State::Joining);
}
bool GameState::EndReversing() {
  return Remove(State::Reversing);
}
bool GameState::EndReplacingPusher() {
  return Remove(State::ReplacingPusher);
}
bool GameState::EndBackwarding() {
  return Remove(State::Backwarding);
}

bool GameState::IsNormal() {
  // {Normal, Flying} has size 2 and is not normal; ending the flight brings the list back to one
  // entry.
  return states.size() == 1 && states.front() == State::Normal;
}
bool GameState::IsReversing() {
  return Contains(State::Reversing);
}
bool GameState::IsReplacingPusher() {
  return Contains(State::ReplacingPusher);
}
bool GameState::IsBackwarding() {
  return Contains(State::Backwarding);
}
bool GameState::IsJoining() {
  return Contains(State::Joining);
}

GameState::State GameState::GetLastState() {
  assert(!states.empty() && "the Normal entry is never removed");
  // With asserts compiled out, back() on an empty list would be undefined, hence the fallback.
  return states.empty() ? State::Normal : states.back();
}

bool GameState::Remove(State state) {
  const auto found = std::find(states.begin(), states.end(), state);
  if (found == states.end()) {
    return false;
  }
  // Takes out one entry only: {Normal, Flying, Joining, Flying} becomes {Normal, Joining, Flying}.
  states.erase(found);
  return true;
}

bool GameState::Contains(State state) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

std::string_view ToString(GameState::State state) {
  // Must stay in the order of the enum values 0 to 5.
  static constexpr std::array<std::string_view, 6> NAMES = {
      "Normal", "Flying", "Joining", "Reversing", "ReplacingPusher", "Backwarding"};
  return EnumName(NAMES, state);
}
