// The numbers and names the game's rules fix. Tests elsewhere build their expectations from
// these same constants, so a wrong value there would pass them all; here each row sets the
// game's value against the rule's, and a failure names the constant.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain/Attacks.h"
#include "chain/Const.h"
#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "chain/SphereKinds.h"
#include "session/BallShooter.h"
#include "session/CProgress.h"
#include "session/CompleteDialog.h"
#include "session/Compliment.h"
#include "session/ComplimentGiver.h"
#include "session/Item.h"
#include "session/ItemSpawner.h"
#include "session/MainController.h"
#include "session/PauseDialog.h"
#include "session/RainOfBombs.h"
#include "session/SceneSwitch.h"
#include "session/SpawnAndMoveObjects.h"
#include "session/VideoBack.h"
#include "shell/CurrencyController.h"
#include "shell/Dialog.h"
#include "shell/DialogType.h"
#include "shell/Music.h"
#include "shell/PlainFlags.h"
#include "shell/PrefKeys.h"
#include "shell/Sound.h"
#include "shell/Toast.h"
#include "support/PlayHarness.h"

namespace {

// One comparison: the label printed on failure, the value the game uses and the value the rule
// demands. Both numbers are doubles so that ints, floats, sizes and enum numbers fit the same
// table.
struct Row {
  const char* name;
  double game;
  double rule;
};

// A row of the game's constant, spelled once: its text names the row.
#define RULE(constant, value)          \
  Row {                                \
#constant, double(constant), value \
  }

// The game keeps most of these as floats: equal to the rule's value within float rounding.
void ExpectRules(const std::vector<Row>& rows) {
  // Both sides are narrowed to float first. A float 0.52 widened to double differs from the double
  // 0.52, but rounding the rule's value to float gives the same number again. EXPECT lets the loop
  // go on, so one run reports all wrong rows of a table.
  for (const Row& row : rows) {
    EXPECT_FLOAT_EQ(float(row.game), float(row.rule)) << row.name;
  }
}

// Several of these lengths depend on one another although they are checked one by one: the spacing
// of 0.52 is two radii, the free slot of 1.04 is two spacings, and the open slot of 1.014 lies
// just under it. Changing the radius therefore means looking at the other rows as well.
TEST(GameConstants, BallAndChainMovement) {
  ExpectRules({
      RULE(Sphere::RADIUS, 0.26),           RULE(Sphere::FLYING_SPEED, 12),
      RULE(Sphere::REVERSE_SPEED, 5),       RULE(Sphere::BACKWARD_SPEED, 2.5),
      RULE(Sphere::PUSH_SPEED, 3.5),        RULE(Sphere::REPLACE_SPEED, 3.4),
      RULE(Sphere::JOIN_TIME, 0.06),        RULE(Sphere::SLOWDOWN_TIME_LONG, 7),
      RULE(Sphere::SLOWDOWN_TIME_SHORT, 5), RULE(Sphere::SPACING, 0.52),
      RULE(Sphere::FREE_SLOT, 1.04),        RULE(Sphere::SLOT_OPEN, 1.014),
      RULE(Sphere::SLOMOTION_SPEED, 3.6),   RULE(Sphere::ENTRY_SPEED, 4),
      RULE(Sphere::ROLL_SPIN, 160),         RULE(Sphere::FLYING_SPIN, 200),
      RULE(Sphere::JOINING_SPIN, 200),      RULE(Sphere::PREPARING_SPIN, 500),
      RULE(Sphere::EXPLODE_TIME, 0.4),      RULE(NUM_ORDINARY_COLORS, 5),
  });
}

// The enum rows fix the number behind each name. Putting a new enumerator in the middle would
// still compile but shift the ones after it, and this table would then fail; a new value belongs
// at the end, with a row of its own.
TEST(GameConstants, ChainEffectsAndLevelRecords) {
  ExpectRules({
      RULE(Const::PAUSE_TIME, 5),
      RULE(Const::BACKWARD_TIME, 1.5),
      RULE(Const::BACKWARD_TIME_ADS, 3),
      RULE(Const::BOSS2_CHANGE_POSITION_INTERVAL, 25),
      RULE(int(ShooterType::Rotate), 0),
      RULE(int(ShooterType::Up), 1),
      RULE(int(ShooterType::Down), 2),
      RULE(int(NEW_BULLET_TYPE::None), 0),
      RULE(int(NEW_BULLET_TYPE::ChangeBallColor), 1),
      RULE(int(NEW_BULLET_TYPE::AutoChangeColor), 2),
      RULE(int(NEW_BULLET_TYPE::IceCover), 3),
  });
}

// These are class constants, so no cannon, scene or world has to exist for them to be read.
TEST(GameConstants, Cannon) {
  ExpectRules({
      RULE(BallShooter::SEAT_REACH, 2),
      RULE(BallShooter::EXCHANGE_TIME, 0.2),
  });
}

// The two fallen-ball limits keep their order: 5 for the offer and 8 for losing leave three balls
// between them. Rows that happen to share a number, such as the music and backward delays of 1,
// are separate constants and may change independently.
TEST(GameConstants, PlaySession) {
  ExpectRules({
      RULE(MainController::OFFER_FALLEN_BALLS, 5),
      RULE(MainController::LOSING_FALLEN_BALLS, 8),
      RULE(MainController::GRACE_SECONDS, 2),
      RULE(MainController::BOSS_WIN_DELAY, 1.5),
      RULE(MainController::MUSIC_DELAY, 1),
      RULE(MainController::BOSS_DELAY, 4.3),
      RULE(MainController::BIG_EXPLOSION_BALLS, 4),
      RULE(MainController::BIG_EXPLOSION_SECONDS, 3),
      RULE(MainController::MISSILE_SPEED, 8),
      RULE(MainController::BACKWARD_DELAY, 1),
      RULE(MainController::BOSS_HINT_LEVEL, 40),
      RULE(int(MainController::Status::Playing), 0),
      RULE(int(MainController::Status::Completed), 1),
      RULE(VideoBack::RUBIES_PRICE, 6),
      RULE(VideoBack::TOAST_SECONDS, 1.5),
  });
}

// The weights are checked by position as well as by count, since an entry belongs to the item at
// the same index; swapping the 20 with a 100 would keep the size and still change the rule. The
// last test in this file compares the number of weights with the number of item templates. The
// drop offset takes three rows because a row holds a single number.
TEST(GameConstants, ItemsAndBoosters) {
  ExpectRules({
      RULE(Item::LIFETIME, 10),
      RULE(Item::COLLECTED_LINGER, 0.1),
      RULE(ItemSpawner::ITEM_WEIGHTS.size(), 6),
      RULE(ItemSpawner::ITEM_WEIGHTS[0], 100),
      RULE(ItemSpawner::ITEM_WEIGHTS[1], 100),
      RULE(ItemSpawner::ITEM_WEIGHTS[2], 100),
      RULE(ItemSpawner::ITEM_WEIGHTS[3], 100),
      RULE(ItemSpawner::ITEM_WEIGHTS[4], 100),
      RULE(ItemSpawner::ITEM_WEIGHTS[5], 20),
      RULE(ItemSpawner::SIDE_MARGIN, 0.3),
      RULE(ItemSpawner::END_MARGIN, 1),
      RULE(ItemSpawner::ITEM_LIFT, 0.3),
      RULE(RainOfBombs::BOMBS, 6),
      RULE(RainOfBombs::DROP_GAP, 0.6),
      RULE(RainOfBombs::POLL, 0.1),
      RULE(RainOfBombs::FALL_TIME, 0.7),
      RULE(RainOfBombs::END_WAIT, 0.6),
      RULE(RainOfBombs::DROP_OFFSET.x, -3),
      RULE(RainOfBombs::DROP_OFFSET.y, 8),
      RULE(RainOfBombs::DROP_OFFSET.z, -4),
      RULE(int(BallBoosterType::Rain), 0),
      RULE(int(BallBoosterType::Bomb), 1),
      RULE(int(BallBoosterType::MultiColor), 2),
      RULE(int(BallBoosterType::Color), 3),
      RULE(int(BallBoosterType::Backward), 4),
  });
}

// Some rows read a field of a freshly built object, as with the maximum progress and the flight
// speed, so what they fix is the default a caller gets without setting anything. The counting rows
// belong together: 52 steps of 0.03 seconds make 1.56 seconds, so changing either one changes the
// total length.
TEST(GameConstants, ScoreAndCompliments) {
  ExpectRules({
      RULE(ComplimentGiver::BONUS_FLIGHT_SPEED, 7),
      RULE(ComplimentGiver::BANNER_SECONDS, 2),
      RULE(CompleteDialog::STARS_DELAY, 0.7),
      RULE(CompleteDialog::COUNT_DELAY, 0.4),
      RULE(CompleteDialog::COUNT_STEPS, 52),
      RULE(CompleteDialog::COUNT_STEP_SECONDS, 0.03),
      RULE(CProgress().maxProgress, 1000),
      RULE(SpawnAndMoveObjects::FlightArgs().speed, 0.7),
      RULE(int(Compliment::Type::Threehit), 0),
      RULE(int(Compliment::Type::Fourhit), 1),
      RULE(int(Compliment::Type::GoodJob), 2),
      RULE(int(Compliment::Type::Great), 3),
      RULE(int(Compliment::Type::Welldone), 4),
      RULE(int(Compliment::Type::Excellent), 5),
      RULE(int(Compliment::Type::Awesome), 6),
  });
}

// The dialog rows cover numbers 0 to 9, and the count of 10 has to stay one above the last of
// them. A new dialog type therefore needs its own row and a higher count. The flags use
// distinctive numbers instead of 0 and 1, so a value written under an old constant would no longer
// match after a change.
TEST(GameConstants, ShellAndStoredValues) {
  ExpectRules({
      RULE(CurrencyController::DEFAULT_CURRENCY, 10),
      RULE(PlainFlags::NOADS_ON, 5),
      RULE(PlainFlags::FROM_SECOND_CHANCE, 3),
      RULE(SceneSwitch::HOME, 0),
      RULE(SceneSwitch::MAP, 1),
      RULE(SceneSwitch::PLAY, 2),
      RULE(PauseDialog::PAUSE_DELAY, 0.5),
      RULE(Music::FADE_STEP, 0.2),
      RULE(Music::FADE_STEP_SECONDS, 0.1),
      RULE(Music::FADE_FLOOR, 0.1),
      RULE(Sound::DEFAULT_VOLUME, 0.5),
      RULE(Toast::AToast().time, 1.5),
      RULE(int(Music::Type::None), 0),
      RULE(int(Music::Type::Home), 1),
      RULE(int(Music::Type::Main1), 2),
      RULE(int(Music::Type::Main2), 3),
      RULE(int(Music::Type::Main3), 4),
      RULE(int(Sound::Button::Default), 0),
      RULE(DIALOG_TYPE_COUNT, 10),
      RULE(int(DialogType::QuitGame), 0),
      RULE(int(DialogType::Pause), 1),
      RULE(int(DialogType::Settings), 2),
      RULE(int(DialogType::YesNo), 3),
      RULE(int(DialogType::Ok), 4),
      RULE(int(DialogType::Shop), 5),
      RULE(int(DialogType::InviteFriends), 6),
      RULE(int(DialogType::PromoteQuit), 7),
      RULE(int(DialogType::Complete), 8),
      RULE(int(DialogType::Rate), 9),
  });
}

// Clips are found by these numbers, so a renumbered sound plays the wrong clip.
TEST(GameConstants, SoundEffectIds) {
  using O = Sound::Others;
  // The table lists ids 0 to 24 without a gap, and the count of 25 is one above the last. A sound
  // added at the end takes id 25 and raises the count to 26, leaving the earlier ids alone.
  ExpectRules({
      RULE(Sound::OTHERS_COUNT, 25), RULE(int(O::Shoot), 0),       RULE(int(O::Hit), 1),
      RULE(int(O::Explosion), 2),    RULE(int(O::Match), 3),       RULE(int(O::FireBall), 4),
      RULE(int(O::MoveBack), 5),     RULE(int(O::Pause), 6),       RULE(int(O::Win), 7),
      RULE(int(O::Fail), 8),         RULE(int(O::ChangeColor), 9), RULE(int(O::Warming), 10),
      RULE(int(O::Text1), 11),       RULE(int(O::Text2), 12),      RULE(int(O::Text3), 13),
      RULE(int(O::Text4), 14),       RULE(int(O::Boss1), 15),      RULE(int(O::Boss2), 16),
      RULE(int(O::Boss2_hit), 17),   RULE(int(O::Boss3), 18),      RULE(int(O::StarLevel), 19),
      RULE(int(O::BallHidden), 20),  RULE(int(O::Bang), 21),       RULE(int(O::Boss2_win), 22),
      RULE(int(O::Boss2_Move), 23),  RULE(int(O::Boss2_Het), 24),
  });
}

#undef RULE

// Text cannot go through the numeric rows, so names get a table of their own. The currency key is
// declared in two classes, and both must spell "coins"; if they drifted apart, code using one
// would not find what was kept under the other.
TEST(GameConstants, FixedNames) {
  // Holding both texts as std::string makes the comparison look at the characters; two plain char
  // pointers would be compared by address.
  struct Name {
    const char* what;
    std::string game;
    std::string rule;
  };
  const Name names[] = {
      {"PrefKeys::CURRENCY", PrefKeys::CURRENCY, "coins"},
      {"CurrencyController::CURRENCY", CurrencyController::CURRENCY, "coins"},
      {"PrefKeys::CURRENT_LEVEL", PrefKeys::CURRENT_LEVEL, "current_level"},
      {"Dialog::IDLE_STATE", Dialog::IDLE_STATE, "Idle"},
  };
  for (const Name& name : names) {
    EXPECT_EQ(name.game, name.rule) << name.what;
  }
}

// The play scene's registry hands these names to World::Instantiate; a name without a
// template makes nothing appear, silently. The boss templates are empty until the boss levels
// fill them, and then they must name templates too.
TEST(TemplateNames, EveryNameMonoUtilsHandsOutIsATemplate) {
  // A real level launch is needed, because the test compares two things the running play scene
  // provides: the names held by MonoUtils and the template registry of its world.
  PlayHarness harness;
  ASSERT_TRUE(harness.LaunchLevel(1)) << harness.error;
  const MonoUtils* utils = MonoUtils::instance.Get();
  ASSERT_NE(utils, nullptr);
  // The tables hold pointers to the fields of the live MonoUtils, so they are valid while the
  // harness exists. The label beside each pointer is typed by hand and serves the failure message.
  // A name field added to MonoUtils is not checked until someone enters it in one of the three
  // tables.
  const std::vector<std::pair<const char*, const std::vector<std::string>*>> lists = {
      {"spheres", &utils->spheres},
      {"sphereColors", &utils->sphereColors},
      {"trace", &utils->trace},
      {"breakIceFx", &utils->breakIceFx},
      {"breakProtectFx", &utils->breakProtectFx},
      {"items", &utils->items},
  };
  // Single names that must already be filled in: each has to be found in the registry, with no
  // allowance for an empty one.
  const std::vector<std::pair<const char*, const std::string*>> filled = {
      {"pusher", &utils->pusher},
      {"multiColor", &utils->multiColor},
      {"bomb", &utils->bomb},
      {"hidden", &utils->hidden},
      {"black", &utils->black},
      {"convat", &utils->convat},
      {"sphereExplosion", &utils->sphereExplosion},
      {"bombExplosion", &utils->bombExplosion},
      {"hiddenExplosion", &utils->hiddenExplosion},
      {"colorExplosion", &utils->colorExplosion},
      {"longSameExplosion", &utils->longSameExplosion},
      {"rainBomb", &utils->rainBomb},
      {"smokeHolePrefab", &utils->smokeHolePrefab},
      {"ballShadow", &utils->ballShadow},
      {"iceCover", &utils->iceCover},
      {"protectCover", &utils->protectCover},
      {"bonusText", &utils->bonusText},
      {"slider", &utils->slider},
      {"boosterFollower", &utils->boosterFollower},
      {"changeColorFX", &utils->changeColorFX},
  };
  // Boss names are kept apart because they may still be empty. Once one is filled in, it has to
  // match a registered template like the others.
  const std::vector<std::pair<const char*, const std::string*>> bosses = {
      {"boss1", &utils->boss1},
      {"bossplus", &utils->bossplus},
      {"boss2", &utils->boss2},
      {"boss3", &utils->boss3},
      {"boss4", &utils->boss4},
      {"boss5", &utils->boss5},
      {"boss6", &utils->boss6},
      {"boss7", &utils->boss7},
      {"boss8", &utils->boss8},
      {"boss10", &utils->boss10},
      {"boss2Fire", &utils->boss2Fire},
      {"DanLua", &utils->DanLua},
      {"DanLua1", &utils->DanLua1},
      {"danBoss", &utils->danBoss},
      {"levelboss", &utils->levelboss},
      {"BonusGem", &utils->BonusGem},
      {"danIce", &utils->danIce},
      {"daulau", &utils->daulau},
      {"boss2FireHit", &utils->boss2FireHit},
      {"boss2MissileHit", &utils->boss2MissileHit},
      {"boss3Fire", &utils->boss3Fire},
      {"boss3FireHit", &utils->boss3FireHit},
      {"HieuUngBoss", &utils->HieuUngBoss},
      {"TrungCannon", &utils->TrungCannon},
      {"IceCoverFire", &utils->IceCoverFire},
  };
  const TemplateRegistry& templates = harness.world.templates();
  for (const auto& [field, names] : lists) {
    // An empty list would run the inner loop zero times and pass without checking anything, so
    // emptiness is tested separately.
    EXPECT_FALSE(names->empty()) << field;
    for (const std::string& name : *names) {
      EXPECT_TRUE(templates.Has(name)) << field << ": \"" << name << "\"";
    }
  }
  for (const auto& [field, name] : filled) {
    EXPECT_TRUE(templates.Has(*name)) << field << ": \"" << *name << "\"";
  }
  // This is a target in the scene and not a template name, so it is tested for existence instead
  // of being looked up in the registry.
  EXPECT_TRUE(utils->scoreMoveTarget) << "bonus points have nowhere to fly";
  // Lists that are used side by side must agree in length: one sphere colour for each sphere, and
  // one item template for each spawn weight. The number of colours must also equal the constant of
  // 5 that bounds the random colour draws.
  EXPECT_EQ(utils->NumColors(), NUM_ORDINARY_COLORS);
  EXPECT_EQ(utils->sphereColors.size(), utils->spheres.size());
  EXPECT_EQ(utils->items.size(), ItemSpawner::ITEM_WEIGHTS.size());
  for (const auto& [field, name] : bosses) {
    // The empty check comes first, so an unfilled boss name passes without a registry lookup.
    EXPECT_TRUE(name->empty() || templates.Has(*name)) << field << ": \"" << *name << "\"";
  }
}

}  // namespace
