#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "chain/SphereKinds.h"
#include "engine/Math.h"

// How the cannon aims and moves; the cannon exposes it as BallShooter::Type.
enum class ShooterType : int32_t { Rotate = 0, Up = 1, Down = 2 };

// What a projectile does to the chain ball it strikes.
enum class NEW_BULLET_TYPE : int32_t {
  None = 0,
  ChangeBallColor = 1,
  AutoChangeColor = 2,
  IceCover = 3,
};

std::string_view ToString(ShooterType type);
std::string_view ToString(NEW_BULLET_TYPE type);
std::optional<ShooterType> ParseShooterType(std::string_view name);
std::optional<NEW_BULLET_TYPE> ParseBulletType(std::string_view name);

// A position taken from the scene: either an authored object by name (a template or marker,
// of which only the world position is used) or a point written in place. Neither: none.
struct Placement {
  std::string name;
  std::optional<Vec3> point;

  bool IsSet() const { return !name.empty() || point.has_value(); }
  bool operator==(const Placement&) const = default;
};

// Pick-up items of a level.
struct ItemConfig {
  int maxItems = 5;         // most items created during the level
  float randomCoef = 30;    // percent: an item is considered when a draw 0..99 is not above it
  int minExplodeBalls = 4;  // fewest balls one explosion must remove for an item
  float gapTime = 11;       // least seconds between two items
};

// One wave of balls on a path. An empty listBalls makes it a random wave.
struct Attack {
  std::string listBalls;  // listed wave: one token per ball, separated by white space
  int ballFrom = 0;       // random wave: least coloured balls, inclusive
  int ballTo = 0;         // random wave: most coloured balls, inclusive
  float delay = 0;        // seconds the wave waits once it becomes current
  int numHidden = 0;      // random wave: hidden balls among them
  int numBlack = 0;       // random wave: black balls
  int Convat = 0;         // random wave: obstacle balls
};

// The settings record of one level. Read-only once loaded; the play session shares one
// instance with the path controllers, the cannon, the item spawner and the bosses. Templates
// are referenced by name (empty: none).
struct Attacks {
  float speed = 0.5f;  // rolling speed of every chain, world units per second
  int numPaths = 1;
  int maxSameBalls = 4;    // longest run of one colour random spawning may produce
  int sameBallCoef = 200;  // weight of repeating the previous colour (each other step: 100)
  ItemConfig itemConfig;
  int numberBoosterMax = 0;  // most booster balls per path
  int minBallBetween2Booster = 0;
  float chanceSpawnBooster = 0.1f;
  int numberChangeColorBallMax = 0;  // most change-colour balls per path
  int minBallBetween2ColorBall = 0;
  float changeColorRate = 0;  // seconds between colour changes of a change-colour ball
  float chanceSpawnChangeColorBall = 0.1f;
  std::vector<Attack> attacks;  // the waves, in spawning order; every path runs them all
  ShooterType shooterType = ShooterType::Rotate;
  Placement cannonPosition;
  std::string quad;   // board backdrop template
  std::string paths;  // path set template
  int score = 2000;   // target score: the full progress bar and the base of the star targets

  // The configurable boss.
  std::string newBoss;
  int health = 5;  // heart units per heart
  float movingSpeed = 1;
  std::vector<Vec3> worldMovingPoints;
  float movingIdle = 1;
  float bulletSpeed = 2;
  float fireDelay = 1;
  std::string SpawnOtherBoss;  // its second form; empty: none

  // The block character.
  std::string newBlockChar;
  bool blockCharCanShoot = false;
  NEW_BULLET_TYPE blockCharBulletType = NEW_BULLET_TYPE::None;
  float _movingSpeed = 1;
  std::vector<Vec3> _worldMovingPoints;
  float _bulletSpeed = 2;
  float _fireDelay = 1;

  bool boss1 = false;
  Vec3 boss1_Position;
  float boss1_FireInterval = 8;
  SphereType boss1_ballType = SphereType::Hidden;

  // Boss1plus; its fire speed and interval also serve Boss5, Boss8 and Boss10.
  bool boss1plus = false;
  Placement PositionA;
  Placement PositionB;  // where it starts
  Placement PositionC;
  float boss1plus_FireSpeed = 4;
  float boss1plus_FireInterval = 8;
  int boss1plus_HeartStrength = 4;

  bool boss2 = false;
  std::vector<Vec3> boss2_Positions;
  float boss2_FireSpeed = 4;
  float boss2_FireInterval = 8;
  int boss2_HeartStrength = 4;
  float boss2_EffectTime = 5;                       // seconds of cannon slow motion after a hit
  SphereType boss2_ballType = SphereType::Sphere1;  // the colour whose explosions strike it

  bool boss3 = false;
  Vec3 boss3_Position;
  float boss3_Rotation = 0;  // degrees about z
  float boss3_FireSpeed = 4;
  float boss3_FireInterval = 8;

  bool boss4 = false;
  std::vector<Vec3> boss4_Positions;
  float boss4_FireSpeed = 4;
  float boss4_FireInterval = 8;
  int boss4_HeartStrength = 4;

  bool boss5 = false;
  Placement PositionA5;
  Placement PositionB5;  // where it starts
  Placement PositionC5;
  int boss5_HeartStrength = 4;

  bool boss6 = false;
  std::vector<Vec3> boss6_Positions;
  float boss6_FireSpeed = 4;
  float boss6_FireInterval = 8;
  int boss6_HeartStrength = 4;

  bool boss7 = false;
  std::vector<Vec3> boss7_Positions;
  float boss7_FireSpeed = 4;
  float boss7_FireInterval = 8;
  int boss7_HeartStrength = 4;

  bool boss8 = false;
  Placement PositionA8;
  Placement PositionB8;  // where it starts
  Placement PositionC8;
  int boss8_HeartStrength = 4;

  bool boss10 = false;
  Placement PositionA10;
  Placement PositionB10;  // where it starts
  Placement PositionC10;
  int boss10_HeartStrength = 4;

  // Templates of the boss level's scene (walking creatures, platforms, toggled obstacles),
  // each placed where its template stands; created when the level starts.
  std::vector<std::string> scenery;
};

// Calls visit(name, field) for every field in declaration order, so readers and writers of
// records share one list of names. Works on const and non-const records.
template <class Record, class Visitor>
requires std::is_same_v<std::remove_const_t<Record>, ItemConfig>
void VisitFields(Record& r, Visitor&& visit) {
  visit("maxItems", r.maxItems);
  visit("randomCoef", r.randomCoef);
  visit("minExplodeBalls", r.minExplodeBalls);
  visit("gapTime", r.gapTime);
}

template <class Record, class Visitor>
requires std::is_same_v<std::remove_const_t<Record>, Attack>
void VisitFields(Record& r, Visitor&& visit) {
  visit("listBalls", r.listBalls);
  visit("ballFrom", r.ballFrom);
  visit("ballTo", r.ballTo);
  visit("delay", r.delay);
  visit("numHidden", r.numHidden);
  visit("numBlack", r.numBlack);
  visit("Convat", r.Convat);
}

template <class Record, class Visitor>
requires std::is_same_v<std::remove_const_t<Record>, Attacks>
void VisitFields(Record& r, Visitor&& visit) {
  visit("speed", r.speed);
  visit("numPaths", r.numPaths);
  visit("maxSameBalls", r.maxSameBalls);
  visit("sameBallCoef", r.sameBallCoef);
  visit("itemConfig", r.itemConfig);
  visit("numberBoosterMax", r.numberBoosterMax);
  visit("minBallBetween2Booster", r.minBallBetween2Booster);
  visit("chanceSpawnBooster", r.chanceSpawnBooster);
  visit("numberChangeColorBallMax", r.numberChangeColorBallMax);
  visit("minBallBetween2ColorBall", r.minBallBetween2ColorBall);
  visit("changeColorRate", r.changeColorRate);
  visit("chanceSpawnChangeColorBall", r.chanceSpawnChangeColorBall);
  visit("attacks", r.attacks);
  visit("shooterType", r.shooterType);
  visit("cannonPosition", r.cannonPosition);
  visit("quad", r.quad);
  visit("paths", r.paths);
  visit("score", r.score);
  visit("newBoss", r.newBoss);
  visit("health", r.health);
  visit("movingSpeed", r.movingSpeed);
  visit("worldMovingPoints", r.worldMovingPoints);
  visit("movingIdle", r.movingIdle);
  visit("bulletSpeed", r.bulletSpeed);
  visit("fireDelay", r.fireDelay);
  visit("SpawnOtherBoss", r.SpawnOtherBoss);
  visit("newBlockChar", r.newBlockChar);
  visit("blockCharCanShoot", r.blockCharCanShoot);
  visit("blockCharBulletType", r.blockCharBulletType);
  visit("_movingSpeed", r._movingSpeed);
  visit("_worldMovingPoints", r._worldMovingPoints);
  visit("_bulletSpeed", r._bulletSpeed);
  visit("_fireDelay", r._fireDelay);
  visit("boss1", r.boss1);
  visit("boss1_Position", r.boss1_Position);
  visit("boss1_FireInterval", r.boss1_FireInterval);
  visit("boss1_ballType", r.boss1_ballType);
  visit("boss1plus", r.boss1plus);
  visit("PositionA", r.PositionA);
  visit("PositionB", r.PositionB);
  visit("PositionC", r.PositionC);
  visit("boss1plus_FireSpeed", r.boss1plus_FireSpeed);
  visit("boss1plus_FireInterval", r.boss1plus_FireInterval);
  visit("boss1plus_HeartStrength", r.boss1plus_HeartStrength);
  visit("boss2", r.boss2);
  visit("boss2_Positions", r.boss2_Positions);
  visit("boss2_FireSpeed", r.boss2_FireSpeed);
  visit("boss2_FireInterval", r.boss2_FireInterval);
  visit("boss2_HeartStrength", r.boss2_HeartStrength);
  visit("boss2_EffectTime", r.boss2_EffectTime);
  visit("boss2_ballType", r.boss2_ballType);
  visit("boss3", r.boss3);
  visit("boss3_Position", r.boss3_Position);
  visit("boss3_Rotation", r.boss3_Rotation);
  visit("boss3_FireSpeed", r.boss3_FireSpeed);
  visit("boss3_FireInterval", r.boss3_FireInterval);
  visit("boss4", r.boss4);
  visit("boss4_Positions", r.boss4_Positions);
  visit("boss4_FireSpeed", r.boss4_FireSpeed);
  visit("boss4_FireInterval", r.boss4_FireInterval);
  visit("boss4_HeartStrength", r.boss4_HeartStrength);
  visit("boss5", r.boss5);
  visit("PositionA5", r.PositionA5);
  visit("PositionB5", r.PositionB5);
  visit("PositionC5", r.PositionC5);
  visit("boss5_HeartStrength", r.boss5_HeartStrength);
  visit("boss6", r.boss6);
  visit("boss6_Positions", r.boss6_Positions);
  visit("boss6_FireSpeed", r.boss6_FireSpeed);
  visit("boss6_FireInterval", r.boss6_FireInterval);
  visit("boss6_HeartStrength", r.boss6_HeartStrength);
  visit("boss7", r.boss7);
  visit("boss7_Positions", r.boss7_Positions);
  visit("boss7_FireSpeed", r.boss7_FireSpeed);
  visit("boss7_FireInterval", r.boss7_FireInterval);
  visit("boss7_HeartStrength", r.boss7_HeartStrength);
  visit("boss8", r.boss8);
  visit("PositionA8", r.PositionA8);
  visit("PositionB8", r.PositionB8);
  visit("PositionC8", r.PositionC8);
  visit("boss8_HeartStrength", r.boss8_HeartStrength);
  visit("boss10", r.boss10);
  visit("PositionA10", r.PositionA10);
  visit("PositionB10", r.PositionB10);
  visit("PositionC10", r.PositionC10);
  visit("boss10_HeartStrength", r.boss10_HeartStrength);
  visit("scenery", r.scenery);
}
