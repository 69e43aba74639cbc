/*
 * Checks the list of running game states and the conversion of sphere enums to and from their
 * names. GameState is static and shared by the tests, so those that use the list call Init first,
 * which leaves a single Normal entry. A Begin call appends an entry, and the matching End call
 * removes one and returns whether it found any. The name tests keep no state and compare ToString
 * and the Parse functions with fixed names and numbers.
 */
#include "chain/GameState.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "chain/SphereKinds.h"

namespace {

using State = GameState::State;

TEST(GameState, AfterInitIsNormalWithNoTransition) {
  // Leftover entries are planted first, to show that Init replaces the list instead of adding to
  // it.
  GameState::states = {State::Flying, State::Joining};
  GameState::Init();
  EXPECT_EQ(GameState::states, std::vector<State>{State::Normal});
  EXPECT_TRUE(GameState::IsNormal());
  EXPECT_FALSE(GameState::IsReversing());
  EXPECT_FALSE(GameState::IsReplacingPusher());
  EXPECT_FALSE(GameState::IsBackwarding());
  EXPECT_FALSE(GameState::IsJoining());
  EXPECT_EQ(GameState::GetLastState(), State::Normal);
}

TEST(GameState, FlyingBeginAndEndRestoreNormal) {
  GameState::Init();
  GameState::BeginFlying();
  // Normal is still in the list at this point. IsNormal is false because another entry stands
  // beside it.
  EXPECT_FALSE(GameState::IsNormal());
  EXPECT_EQ(GameState::GetLastState(), State::Flying);
  EXPECT_TRUE(GameState::EndFlying());
  EXPECT_EQ(GameState::states, std::vector<State>{State::Normal});
  EXPECT_TRUE(GameState::IsNormal());
}

// Two joins can overlap, so one End must not finish both. The list goes from Normal, Joining,
// Joining to a single Joining and then to Normal alone; a third End finds nothing and returns
// false.
TEST(GameState, EntriesOfOneKindAreCounted) {
  GameState::Init();
  GameState::BeginJoining();
  GameState::BeginJoining();
  EXPECT_TRUE(GameState::EndJoining());
  EXPECT_TRUE(GameState::IsJoining());
  EXPECT_FALSE(GameState::IsNormal());
  EXPECT_TRUE(GameState::EndJoining());
  EXPECT_TRUE(GameState::IsNormal());
  EXPECT_FALSE(GameState::EndJoining());
  EXPECT_TRUE(GameState::IsNormal());
}

// An unmatched End must not fall back to removing the last entry, which here would drop the
// running Joining.
TEST(GameState, EndWithoutMatchingEntryChangesNothing) {
  GameState::Init();
  GameState::BeginJoining();
  const std::vector<State> before = GameState::states;
  EXPECT_FALSE(GameState::EndReversing());
  EXPECT_FALSE(GameState::EndFlying());
  EXPECT_FALSE(GameState::EndReplacingPusher());
  EXPECT_FALSE(GameState::EndBackwarding());
  EXPECT_EQ(GameState::states, before);
}

TEST(GameState, KindsAreIndependent) {
  GameState::Init();
  GameState::BeginFlying();
  GameState::BeginBackwarding();
  GameState::BeginReversing();
  GameState::BeginReplacingPusher();
  EXPECT_TRUE(GameState::EndFlying());
  EXPECT_TRUE(GameState::IsBackwarding());
  EXPECT_TRUE(GameState::IsReversing());
  EXPECT_TRUE(GameState::IsReplacingPusher());
  EXPECT_FALSE(GameState::IsNormal());
  // Removal takes the first equal entry and keeps the order of the others.
  EXPECT_EQ(GameState::states, (std::vector<State>{State::Normal, State::Backwarding,
                                                   State::Reversing, State::ReplacingPusher}));
  // The last state is the most recently begun of those still running, whichever entry was removed
  // before it.
  EXPECT_EQ(GameState::GetLastState(), State::ReplacingPusher);
}

TEST(GameState, PauseFlagIsIndependentOfStates) {
  GameState::Init();
  GameState::pauseGame = true;
  EXPECT_TRUE(GameState::IsNormal());
  GameState::BeginFlying();
  // The flag is static too, so it is set back here and doesn't carry over into later tests.
  GameState::pauseGame = false;
  EXPECT_FALSE(GameState::IsNormal());
}

TEST(GameState, StateNames) {
  EXPECT_EQ(ToString(State::Normal), "Normal");
  EXPECT_EQ(ToString(State::ReplacingPusher), "ReplacingPusher");
  EXPECT_EQ(ToString(State::Backwarding), "Backwarding");
  // A value without a name gives an empty string.
  EXPECT_EQ(ToString(static_cast<State>(6)), "");
}

TEST(SphereKinds, TypeNamesMatchValues) {
  // The position in this list is the numeric value, from Sphere1 at 0 to Convat at 13. A kind
  // inserted in the middle of the enum would shift the later ones and fail here.
  const std::vector<std::string_view> names = {
      "Sphere1", "Sphere2",     "Sphere3", "Sphere4", "Sphere5", "Pusher", "MultiColor",
      "Bomb",    "WillExplode", "Trace",   "Color",   "Hidden",  "Black",  "Convat"};
  for (int value = 0; value < static_cast<int>(names.size()); ++value) {
    SCOPED_TRACE(names[value]);
    EXPECT_EQ(ToString(static_cast<SphereType>(value)), names[value]);
    EXPECT_EQ(ParseSphereType(names[value]), static_cast<SphereType>(value));
  }
  // 14 and -1 lie just outside the two ends of the range.
  EXPECT_EQ(ToString(static_cast<SphereType>(14)), "");
  EXPECT_EQ(ToString(static_cast<SphereType>(-1)), "");
}

TEST(SphereKinds, StatusAndBoosterNamesRoundTrip) {
  // Parsing returns an optional, and dereferencing it relies on the name being known.
  EXPECT_EQ(static_cast<int>(*ParseSphereStatus("Destroyed")), 5);
  EXPECT_EQ(ToString(SphereStatus::Preparing), "Preparing");
  EXPECT_EQ(ToString(SphereStatus::Moving), "Moving");
  EXPECT_EQ(static_cast<int>(*ParseBallBoosterType("Backward")), 4);
  EXPECT_EQ(ToString(BallBoosterType::Rain), "Rain");
  EXPECT_EQ(ToString(BallBoosterType::Color), "Color");
}

TEST(SphereKinds, ParsingIsExact) {
  // Case, surrounding spaces and the empty string all count as mismatches, and so does 13, though
  // it is the numeric value of a kind.
  for (const std::string_view name : {"hidden", "HIDDEN", " Hidden", "Hidden ", "", "13"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ParseSphereType(name).has_value());
  }
  EXPECT_FALSE(ParseSphereStatus("moving").has_value());
  // Begins with the valid name Rain, so matching a prefix is not enough.
  EXPECT_FALSE(ParseBallBoosterType("Rainbow").has_value());
}

TEST(SphereKinds, OrdinaryColorsAreTheFirstFive) {
  EXPECT_TRUE(IsOrdinaryColor(SphereType::Sphere1));
  EXPECT_TRUE(IsOrdinaryColor(SphereType::Sphere5));
  // Pusher has value 5, the first one past the ordinary colors at 0 to 4.
  EXPECT_FALSE(IsOrdinaryColor(SphereType::Pusher));
  EXPECT_FALSE(IsOrdinaryColor(SphereType::Black));
  EXPECT_FALSE(IsOrdinaryColor(SphereType::Hidden));
}

}  // namespace
