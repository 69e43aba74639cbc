/*
 * Turns a level's JSON text into an Attacks record in stages: read the file under a size cap,
 * parse it, copy the known keys into the record, then check ranges and rules that span several
 * fields. A bad value is reported by throwing FieldError through Fail, and the first one ends the
 * work and becomes the single message of the result. CheckRecordTemplates works the same way but
 * is a separate pass: loading does not run it, so the caller does so once it has both a record and
 * the template registry.
 */
#include "chain/LevelLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "chain/Const.h"
#include "chain/ContentLimits.h"
#include "chain/FamilyBossRecord.h"
#include "chain/TemplateKinds.h"
#include "engine/ContentFolder.h"
#include "engine/ContentRead.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {

using Json = nlohmann::json;

// Change-colour balls and colour-changing projectiles run on a repeating call, which refuses
// periods this short.
constexpr float MIN_CHANGE_COLOR_RATE = 0.00001f;
// The same floor for a boss's repeating fire and protection timers.
constexpr float MIN_BOSS_TIMER_PERIOD = 0.00001f;

// A bad value; thrown while reading and turned into the one message of the result.
struct FieldError {
  std::string field;
  // Worded to follow the field name, as in: field "numPaths": must be 1 or 2, got 3.
  std::string problem;
};

// Being noreturn, it lets callers go on after a failed check without an else; ReadEnum, for
// example, dereferences its optional right after such a check.
[[noreturn]] void Fail(const std::string& field, std::string problem) {
  throw FieldError{field, std::move(problem)};
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Counts from zero, so the third wave is attacks[2]. Calls can nest: the y of the fourth way point
// is worldMovingPoints[3][1].
std::string Indexed(const std::string& field, std::size_t index) {
  return field + "[" + std::to_string(index) + "]";
}

[[noreturn]] void WrongType(const std::string& field, std::string_view expected,
                            const Json& value) {
  // Lists are described by length and objects by kind alone, which keeps the message short however
  // large the value is. A point given four coordinates ends in "got a list of 4 values".
  std::string got;
  if (value.is_number()) {
    got = "the number " + Excerpt(value);
  } else if (value.is_string()) {
    got = "the text " + Excerpt(value);
  } else if (value.is_array()) {
    got = value.size() == 1 ? "a list of one value"
                            : "a list of " + std::to_string(value.size()) + " values";
  } else if (value.is_object()) {
    got = "an object";
  } else {
    got = Excerpt(value);  // true, false or null
  }
  Fail(field, "expected " + std::string(expected) + ", got " + got);
}

// Every value name of an enumeration whose values run 0, 1, 2, ...
template <class E>
std::string EnumNames() {
  std::string names;
  // The empty name is the only way out of this loop, so ToString of E must return an empty view
  // just past the last value. A gap in the numbering would cut the list short there.
  for (int i = 0;; ++i) {
    const std::string_view name = ToString(static_cast<E>(i));
    if (name.empty()) {
      return names;
    }
    names += (i == 0 ? "" : ", ") + std::string(name);
  }
}

// Reads JSON values into record fields. Field names in messages are paths inside the file
// ("itemConfig.gapTime", "attacks[2].listBalls").
class RecordReader {
 public:
  explicit RecordReader(std::string source) : source_(std::move(source)) {}

  // Reads the known keys of `object` into `record` and warns about the others; `field` is ""
  // for the top level.
  template <class Record>
  void ReadRecord(const Json& object, const std::string& field, Record& record) const {
    // Guards the key lookups below, which need an object. An element of "attacks" that is a plain
    // number is refused here under its own path, such as attacks[0].
    if (!object.is_object()) {
      WrongType(field.empty() ? "(top level)" : field, "an object", object);
    }
    const std::string prefix = field.empty() ? "" : field + ".";
    // Collected from the same VisitFields that fills the record, so a field added there is both
    // read and no longer warned about.
    std::vector<std::string_view> known;
    VisitFields(record, [&](std::string_view name, const auto&) { known.emplace_back(name); });
    for (const auto& item : object.items()) {
      if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
        Log::Warn(source_ + ": unknown field " + TextExcerpt(prefix + item.key()) + " is ignored");
      }
    }
    // Goes through the record's fields, not the file's keys. An absent key leaves the member as it
    // was, which is how defaults survive, and when several values are bad the one visited first is
    // reported, whatever the order in the file.
    VisitFields(record, [&](std::string_view name, auto& member) {
      const auto found = object.find(std::string(name));
      if (found != object.end()) {
        // The member's type picks the overload. ItemConfig and the wave list lead back into
        // ReadRecord with a longer path, so the nested key gapTime is reported as
        // itemConfig.gapTime.
        Read(*found, prefix + std::string(name), member);
      }
    });
  }

 private:
  void Read(const Json& value, const std::string& field, int& out) const {
    // True for signed and unsigned integers alike, but not for 3.0, which JSON parsing stores as a
    // floating-point number.
    if (!value.is_number_integer()) {
      WrongType(field, "a whole number", value);
    }
    constexpr auto MIN = std::numeric_limits<int32_t>::min();
    constexpr auto MAX = std::numeric_limits<int32_t>::max();
    // The library keeps non-negative integers as unsigned 64-bit values, so each storage kind is
    // compared in its own type. 3000000000 is held against 2147483647 and refused; reading a huge
    // unsigned value as signed first could turn it negative and hide the overflow.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= std::uint64_t{MAX}
                          : value.get<std::int64_t>() >= MIN && value.get<std::int64_t>() <= MAX;
    if (!fits) {
      Fail(field, Excerpt(value) + " is out of range");
    }
    out = value.get<int>();
  }

  void Read(const Json& value, const std::string& field, float& out) const {
    if (!value.is_number()) {
      WrongType(field, "a number", value);
    }
    // Checked before the conversion: a double beyond float's range does not convert.
    const double number = value.get<double>();
    // 1e39 is a finite double but exceeds float's maximum of about 3.4e38, so both tests are
    // needed.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
      Fail(field, Excerpt(value) + " is out of range");
    }
    out = static_cast<float>(number);
  }

  void Read(const Json& value, const std::string& field, bool& out) const {
    // The numbers 0 and 1 are not taken as booleans.
    if (!value.is_boolean()) {
      WrongType(field, "true or false", value);
    }
    out = value.get<bool>();
  }

  // Texts and template names; null reads as none.
  void Read(const Json& value, const std::string& field, std::string& out) const {
    // Differs from leaving the key out: null empties the text even if the record's default is not
    // empty, while an absent key keeps that default.
    if (value.is_null()) {
      out.clear();
      return;
    }
    if (!value.is_string()) {
      WrongType(field, "a text", value);
    }
    out = value.get<std::string>();
  }

  // The three enumeration overloads differ only in the parser they hand to ReadEnum, which deduces
  // the enumeration from it.
  void Read(const Json& value, const std::string& field, SphereType& out) const {
    ReadEnum(value, field, out, ParseSphereType);
  }
  void Read(const Json& value, const std::string& field, ShooterType& out) const {
    ReadEnum(value, field, out, ParseShooterType);
  }
  void Read(const Json& value, const std::string& field, NEW_BULLET_TYPE& out) const {
    ReadEnum(value, field, out, ParseBulletType);
  }

  void Read(const Json& value, const std::string& field, Vec3& out) const {
    if (!value.is_array() || value.size() < 2 || value.size() > 3) {
      WrongType(field, "a point [x, y] or [x, y, z]", value);
    }
    // The third coordinate stays 0 when it is not given, so [3, 4] becomes (3, 4, 0).
    float coords[3] = {0, 0, 0};
    for (std::size_t i = 0; i < value.size(); ++i) {
      Read(value[i], Indexed(field, i), coords[i]);
      // Limits the magnitude, so far negative coordinates are refused too. The number has already
      // passed the float reader and is finite.
      if (std::fabs(coords[i]) > MAX_COORDINATE) {
        Fail(Indexed(field, i), Excerpt(value[i]) + " is too far away (at most " +
                                    std::to_string(int(MAX_COORDINATE)) + " from the origin)");
      }
    }
    out = {coords[0], coords[1], coords[2]};
  }

  void Read(const Json& value, const std::string& field, std::vector<Vec3>& out) const {
    if (!value.is_array()) {
      WrongType(field, "a list of points", value);
    }
    // Tested before the assignment below, so an oversized list is refused without allocating its
    // points.
    if (value.size() > MAX_POINTS) {
      Fail(field, "more than " + std::to_string(MAX_POINTS) + " points");
    }
    // Replaces whatever the record held; points from the file are not appended to default ones.
    out.assign(value.size(), Vec3{});
    for (std::size_t i = 0; i < value.size(); ++i) {
      Read(value[i], Indexed(field, i), out[i]);
    }
  }

  // A list of template names.
  void Read(const Json& value, const std::string& field, std::vector<std::string>& out) const {
    if (!value.is_array()) {
      WrongType(field, "a list of template names", value);
    }
    // Shares its cap with the point lists.
    if (value.size() > MAX_POINTS) {
      Fail(field, "more than " + std::to_string(MAX_POINTS) + " names");
    }
    out.assign(value.size(), std::string());
    for (std::size_t i = 0; i < value.size(); ++i) {
      // A null element reads as an empty name, which CheckTemplate later passes over.
      Read(value[i], Indexed(field, i), out[i]);
    }
  }

  // A name, a point, or null for none.
  void Read(const Json& value, const std::string& field, Placement& out) const {
    // Cleared first, so a placement ends up with a name, a point or neither, but not with a
    // leftover of its default beside the new value.
    out = Placement{};
    if (value.is_string()) {
      out.name = value.get<std::string>();
    } else if (value.is_array()) {
      Vec3 point;
      Read(value, field, point);
      out.point = point;
    } else if (!value.is_null()) {
      WrongType(field, "a name or a point [x, y] or [x, y, z]", value);
    }
  }

  void Read(const Json& value, const std::string& field, ItemConfig& out) const {
    ReadRecord(value, field, out);
  }

  void Read(const Json& value, const std::string& field, std::vector<Attack>& out) const {
    if (!value.is_array()) {
      WrongType(field, "a list of waves", value);
    }
    if (value.size() > MAX_WAVES) {
      Fail(field, "more than " + std::to_string(MAX_WAVES) + " waves");
    }
    // Each wave starts from the defaults of Attack, so a key left out of one wave is not inherited
    // from the wave before it.
    out.assign(value.size(), Attack{});
    for (std::size_t i = 0; i < value.size(); ++i) {
      ReadRecord(value[i], Indexed(field, i), out[i]);
    }
  }

  // Shared by the enumeration fields: takes a name, not a number, and lists the accepted names in
  // both of its messages. `out` is written only after the parser has recognised the name.
  template <class E>
  static void ReadEnum(const Json& value, const std::string& field, E& out,
                       std::optional<E> (*parse)(std::string_view)) {
    if (!value.is_string()) {
      WrongType(field, "a name (one of " + EnumNames<E>() + ")", value);
    }
    const auto& name = value.get_ref<const std::string&>();
    const std::optional<E> parsed = parse(name);
    if (!parsed) {
      Fail(field,
           "unknown value " + TextExcerpt(name) + " (expected one of " + EnumNames<E>() + ")");
    }
    out = *parsed;
  }

  std::string source_;
};

// Bosses whose defeat wins the level (the first and the tower boss are hazards).
bool AsksForABossToBeat(const Attacks& record) {
  // Validate uses this to let a level without waves through: where a boss decides the win, the
  // checks on the last wave are skipped.
  return !record.newBoss.empty() || record.boss1plus || record.boss2 || record.boss4 ||
         record.boss5 || record.boss6 || record.boss7 || record.boss8 || record.boss10;
}

void ValidateWave(const Attack& wave, const std::string& field) {
  // Negative counts are refused before the upper limit is tested, so that each mistake gets its
  // own wording.
  if (wave.ballFrom < 0) {
    Fail(field + ".ballFrom", "must not be negative, got " + std::to_string(wave.ballFrom));
  }
  if (wave.ballTo < 0) {
    Fail(field + ".ballTo", "must not be negative, got " + std::to_string(wave.ballTo));
  }
  // The spawner lists a random wave's ball numbers; a wave longer than any path is a typo.
  for (const auto& [name, count] :
       {std::pair{".ballFrom", wave.ballFrom}, std::pair{".ballTo", wave.ballTo}}) {
    if (count > MAX_WAVE_BALLS) {
      Fail(field + name,
           "must be at most " + std::to_string(MAX_WAVE_BALLS) + ", got " + std::to_string(count));
    }
  }
  const std::vector<std::string_view> tokens = Const::SplitListBalls(wave.listBalls);
  // Bounds the number of tokens before any of them is parsed. The cast gives both sides the same
  // unsigned type.
  if (tokens.size() > std::size_t{MAX_WAVE_BALLS}) {
    Fail(field + ".listBalls", "more than " + std::to_string(MAX_WAVE_BALLS) + " balls");
  }
  for (const std::string_view token : tokens) {
    std::string problem;
    const std::optional<WaveToken> read = Const::ParseToken(token, &problem);
    // The parser's own explanation becomes the message, and the first bad token ends the check.
    if (!read) {
      Fail(field + ".listBalls", problem);
    }
    // A token can parse well and still ask for too many covers, so the two layer counts are
    // limited separately. Exactly MAX_COVER_LAYERS is accepted.
    if (read->iceLayer > Const::MAX_COVER_LAYERS || read->protectLayer > Const::MAX_COVER_LAYERS) {
      Fail(field + ".listBalls", "token " + TextExcerpt(token) + " asks for more than " +
                                     std::to_string(Const::MAX_COVER_LAYERS) +
                                     " ice or protective layers");
    }
  }
}

// A fixed boss kind the record asks for needs its hearts, its teleport positions or its
// mover's stop points, and a timer period that is not zero.
void ValidateFamilyBoss(const Attacks& record, const FamilyBossRecord& boss) {
  // `boss` describes one kind through pointers to members of Attacks, so `record.*boss.wanted`
  // reads that kind's own switch and one function serves every entry of the table. Settings of a
  // boss that is off are not checked.
  if (!(record.*boss.wanted)) {
    return;
  }
  const std::string who = std::string(" when ") + boss.name + " is on";
  if (const int strength = record.*boss.heartStrength; strength < 1) {
    Fail(boss.heartStrengthField, "must be 1 or more" + who + ", got " + std::to_string(strength) +
                                      ", or the boss can never lose");
  }
  // A null member pointer marks a kind that has no teleport positions; it must be tested before it
  // is applied to the record.
  if (boss.positions && (record.*boss.positions).empty()) {
    Fail(boss.positionsField,
         "needs at least one teleport position" + who + ", or the boss has nowhere to stand");
  }
  // moverPoints and moverPointFields run in parallel: the name at index i belongs to the pointer
  // at index i. Null entries are skipped.
  for (std::size_t i = 0; i < boss.moverPoints.size(); ++i) {
    if (boss.moverPoints[i] && !(record.*boss.moverPoints[i]).IsSet()) {
      Fail(boss.moverPointFields[i], "needs a stop point of the boss's walk" + who);
    }
  }
  // Only kinds that use the interval are held to it. The floor itself is refused as well, since
  // the timer needs a period above it.
  if (boss.readsFireInterval && record.*boss.fireInterval <= MIN_BOSS_TIMER_PERIOD) {
    Fail(boss.fireIntervalField,
         "must be above 0.00001 s" + who + ", or the boss's timer would run every frame");
  }
}

// A setting's number as a reader wrote it ("0.5", "3600").
std::string Decimal(float value) {
  // %g drops trailing zeros, where std::to_string would print 0.500000. With six significant
  // digits, even a number like -1.17549e-38 fits easily.
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(value));
  return text;
}

void CheckBetween(const std::string& field, float value, float low, float high,
                  const std::string& unit) {
  // Both ends are accepted. Written as the negation of "in range" so that a NaN, for which every
  // comparison is false, is refused too.
  if (!(value >= low && value <= high)) {
    Fail(field, "must be from " + Decimal(low) + " to " + Decimal(high) + unit + ", got " +
                    Decimal(value));
  }
}

// Looks at x and y only; z is left unchecked. A point exactly on the limit passes, and so does an
// empty list.
void CheckWayPoints(const std::string& field, const std::vector<Vec3>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (std::fabs(points[i].x) > MAX_BOSS_X || std::fabs(points[i].y) > MAX_BOSS_Y) {
      Fail(Indexed(field, i), "lies off the board (x within " + Decimal(MAX_BOSS_X) +
                                  " and y within " + Decimal(MAX_BOSS_Y) + " of the centre)");
    }
  }
}

void ValidateInterval(const std::string& field, float seconds) {
  // Both limits are themselves allowed.
  if (seconds < MIN_HAZARD_INTERVAL || seconds > MAX_HAZARD_INTERVAL) {
    Fail(field, "must be from " + Decimal(MIN_HAZARD_INTERVAL) + " to " +
                    Decimal(MAX_HAZARD_INTERVAL) + " seconds, got " + Decimal(seconds));
  }
}

// The ball thrower and the fire tower of the record.
void ValidateHazards(const Attacks& record) {
  // Each hazard's fields are checked only while its own switch is on, so unused values cannot make
  // a level fail.
  if (record.boss1) {
    ValidateInterval("boss1_FireInterval", record.boss1_FireInterval);
    const SphereType kind = record.boss1_ballType;
    if (kind == SphereType::Pusher || kind == SphereType::WillExplode ||
        kind == SphereType::Trace) {
      Fail("boss1_ballType", std::string(ToString(kind)) + " is no ball a thrower can throw");
    }
    // A ball thrown from outside the board's bound never leaves it, and its flight would hold
    // the cannon for good.
    const Vec3& at = record.boss1_Position;
    // A position exactly on the bound is refused along with those outside it.
    if (std::fabs(at.x) >= BOARD_HALF_WIDTH || std::fabs(at.y) >= BOARD_HALF_HEIGHT) {
      Fail("boss1_Position", "must lie on the board (x within " + Decimal(BOARD_HALF_WIDTH) +
                                 ", y within " + Decimal(BOARD_HALF_HEIGHT) + " of the centre)");
    }
  }
  if (record.boss3) {
    ValidateInterval("boss3_FireInterval", record.boss3_FireInterval);
    if (record.boss3_FireSpeed <= 0 || record.boss3_FireSpeed > MAX_SHOT_SPEED) {
      Fail("boss3_FireSpeed", "must be above 0 and at most " + Decimal(MAX_SHOT_SPEED) + ", got " +
                                  Decimal(record.boss3_FireSpeed));
    }
  }
}

// The configurable boss and the block character: numbers a running boss could not live with
// (no heart units, moving backward, waits that never end).
void ValidateBosses(const Attacks& record) {
  // An empty name means no configurable boss, and its numbers then go unchecked. When there is
  // one, zero is accepted for its speeds and waits, while health must be at least 1.
  if (!record.newBoss.empty()) {
    if (record.health < 1 || record.health > MAX_BOSS_HEALTH) {
      Fail("health", "must be from 1 to " + std::to_string(MAX_BOSS_HEALTH) +
                         " heart units per heart, got " + std::to_string(record.health));
    }
    CheckBetween("movingSpeed", record.movingSpeed, 0, MAX_BOSS_SPEED, " units a second");
    CheckBetween("bulletSpeed", record.bulletSpeed, 0, MAX_BOSS_SPEED, " units a second");
    CheckBetween("movingIdle", record.movingIdle, 0, MAX_BOSS_SECONDS, " seconds");
    CheckBetween("fireDelay", record.fireDelay, 0, MAX_BOSS_SECONDS, " seconds");
    CheckWayPoints("worldMovingPoints", record.worldMovingPoints);
  } else if (!record.SpawnOtherBoss.empty()) {
    // Reached only when newBoss is empty: the second form replaces a first one, so it cannot stand
    // alone.
    Fail("SpawnOtherBoss", "names a second form, but the level has no newBoss to turn into it");
  }
  // Independent of the boss branch above: a level may have a boss, a block character, both or
  // neither. The block character's fields carry a leading underscore, and messages repeat it so
  // that they match the keys in the file.
  if (!record.newBlockChar.empty()) {
    CheckBetween("_movingSpeed", record._movingSpeed, 0, MAX_BOSS_SPEED, " units a second");
    CheckBetween("_bulletSpeed", record._bulletSpeed, 0, MAX_BOSS_SPEED, " units a second");
    CheckBetween("_fireDelay", record._fireDelay, 0, MAX_BOSS_SECONDS, " seconds");
    CheckWayPoints("_worldMovingPoints", record._worldMovingPoints);
  }
}

// Values that read fine but would break a running level.
void Validate(const Attacks& record) {
  if (record.speed <= 0) {
    Fail("speed", "must be above 0, or the chains never roll toward the hole");
  }
  if (record.numPaths < 1 || record.numPaths > 2) {
    Fail("numPaths", "must be 1 or 2, got " + std::to_string(record.numPaths));
  }
  // Both change-colour balls and the block character's colour-changing projectiles use the
  // rate.
  const bool blockCharChangesColors =
      !record.newBlockChar.empty() && record.blockCharCanShoot &&
      record.blockCharBulletType == NEW_BULLET_TYPE::AutoChangeColor;
  // The rate matters only if something in the level uses it, so a level without colour changers
  // may leave it at zero. The comparison includes equality: 0.00001 is refused too.
  if (record.changeColorRate <= MIN_CHANGE_COLOR_RATE &&
      (record.numberChangeColorBallMax > 0 || blockCharChangesColors)) {
    // If both users apply, the message names the ball count.
    const std::string user = record.numberChangeColorBallMax > 0
                                 ? "numberChangeColorBallMax is above 0"
                                 : "the block character fires AutoChangeColor projectiles";
    Fail("changeColorRate",
         "must be above 0.00001 s when " + user + ", or those balls never change colour");
  }
  for (std::size_t i = 0; i < record.attacks.size(); ++i) {
    ValidateWave(record.attacks[i], Indexed("attacks", i));
  }
  // Runs through the whole table of fixed boss kinds; those the record does not ask for return at
  // once.
  for (const FamilyBossRecord& boss : FamilyBossRecords()) {
    ValidateFamilyBoss(record, boss);
  }
  ValidateBosses(record);
  ValidateHazards(record);
  // A path is cleared only when it has spawned every wave and lost its last ball to play: with
  // nothing to spawn after the last wave, only a boss can end the level.
  if (!AsksForABossToBeat(record)) {
    if (record.attacks.empty()) {
      Fail("attacks", "the level has no waves and no boss, so it can never end");
    }
    // Only the last wave is examined. A listBalls of "  " is not empty yet splits into no tokens,
    // and is refused; a truly empty text passes, since it is not a list of blanks.
    const Attack& last = record.attacks.back();
    if (!last.listBalls.empty() && Const::SplitListBalls(last.listBalls).empty()) {
      Fail(Indexed("attacks", record.attacks.size() - 1) + ".listBalls",
           "lists no balls (only blanks), so the last wave spawns nothing and the level can "
           "never end");
    }
  }
}

LevelLoadResult Failure(std::string_view source, const std::string& problem) {
  // The missing record is what makes Ok() false; the text is only for display.
  return {std::nullopt, std::string(source) + ": " + problem};
}

std::filesystem::path& LevelsFolderSetting() {
  // Constructed on first use, so it is ready even if another file's static initialiser asks for
  // the folder. The returned reference is the one shared setting, which SetLevelsFolder writes
  // through.
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

std::filesystem::path LevelsFolder() {
  const std::filesystem::path& chosen = LevelsFolderSetting();
  // Decided on each call, so the default follows ContentFolder() and clearing the setting takes
  // effect at once.
  return chosen.empty() ? ContentFolder() / "levels" : chosen;
}

void SetLevelsFolder(std::filesystem::path folder) {
  LevelsFolderSetting() = std::move(folder);
}

std::filesystem::path LevelRecordPath(int level) {
  return LevelsFolder() / ("Level_" + std::to_string(level) + ".json");
}

// The number is not range-checked; a level without a file comes back as the "no such level record"
// failure.
LevelLoadResult LoadLevelRecord(int level) {
  return LoadLevelFile(LevelRecordPath(level));
}

LevelLoadResult LoadLevelFile(const std::filesystem::path& file) {
  const std::string source = file.string();
  const FileText read = ReadFileText(file, MAX_RECORD_BYTES);
  // Handled apart from other read failures so that the message speaks of a level record instead of
  // a file error.
  if (read.failure == ReadFailure::Missing) {
    return Failure(source, "no such level record");
  }
  if (!read.Ok()) {
    return Failure(source, read.problem);
  }
  return ParseLevelRecord(read.text, source);
}

// Works on text alone and does not touch the disk. `source` appears only in messages and warnings,
// so it need not be a path.
LevelLoadResult ParseLevelRecord(std::string_view text, std::string_view source) {
  const JsonDocument document = ParseJsonText(text);
  if (!document.Ok()) {
    return Failure(source, document.problem);
  }
  // Supplies the default of every key the text leaves out.
  Attacks record;
  try {
    RecordReader(std::string(source)).ReadRecord(document.value, "", record);
    // Must follow the complete read, because many rules compare several fields, such as
    // changeColorRate with numberChangeColorBallMax.
    Validate(record);
  } catch (const FieldError& error) {
    // Failure puts the source in front, giving for example: Level_3.json: field "numPaths": must
    // be 1 or 2, got 3. A half-filled record is dropped here and does not reach the caller.
    return Failure(source, "field " + Quoted(error.field) + ": " + error.problem);
  }
  return {std::move(record), ""};
}

namespace {

std::string KindPhrase(const std::string& kind) {
  return kind.empty() ? "a template no level may name" : "a " + kind;
}

// A template field: `name` must be a template of one of `kinds`. An unknown name is refused
// unless `unknownIsLeftOut` (bosses the game does not have yet are left out of the level).
void CheckTemplate(const TemplateRegistry& templates, const std::string& field,
                   const std::string& name, std::initializer_list<const char*> kinds,
                   bool unknownIsLeftOut) {
  // An empty name means the field is not used, which is no error here. A field that must be filled
  // needs its own check, as "paths" has.
  if (name.empty()) {
    return;
  }
  const TemplateInfo* info = templates.Info(name);
  if (!info) {
    if (!unknownIsLeftOut) {
      Fail(field, "no template named " + TextExcerpt(name));
    }
    return;
  }
  // Any of the listed kinds will do, but the message names only the first, so the list must not be
  // empty and should begin with the kind to suggest.
  if (std::find(kinds.begin(), kinds.end(), info->kind) == kinds.end()) {
    Fail(field, TextExcerpt(name) + " is " + KindPhrase(info->kind) + ", not " +
                    KindPhrase(*kinds.begin()));
  }
}

}  // namespace

std::string CheckRecordTemplates(const Attacks& record, const TemplateRegistry& templates) {
  using namespace TemplateKinds;
  try {
    // The one template field that is mandatory; CheckTemplate would let an empty name through.
    if (record.paths.empty()) {
      Fail("paths", "the level names no path set");
    }
    CheckTemplate(templates, "paths", record.paths, {ONE_PATH_SET, TWO_PATH_SET}, false);
    // Depends on the check just above: an unknown path set has already been refused there, so
    // Info() finds the template and its result can be dereferenced.
    if (record.numPaths == 2 && templates.Info(record.paths)->kind != TWO_PATH_SET) {
      Fail("numPaths", "is 2 but the path set " + TextExcerpt(record.paths) +
                           " has one path, so the second path could never be cleared");
    }
    CheckTemplate(templates, "quad", record.quad, {BOARD}, false);
    CheckTemplate(templates, "newBoss", record.newBoss, {BOSS}, false);
    CheckTemplate(templates, "SpawnOtherBoss", record.SpawnOtherBoss, {BOSS}, false);
    CheckTemplate(templates, "newBlockChar", record.newBlockChar, {BLOCK_CHARACTER}, false);
    // Checked one by one so that the message carries the index, as in scenery[2].
    for (std::size_t i = 0; i < record.scenery.size(); ++i) {
      CheckTemplate(templates, Indexed("scenery", i), record.scenery[i], {SCENERY}, false);
    }
    // A placement may also name an object of the scene, found when the level starts.
    VisitFields(record, [&](std::string_view name, const auto& member) {
      // The lambda is compiled for every field type, and only a Placement is known to have `name`;
      // if constexpr drops the body for the others. New placement fields are covered without a
      // change here.
      if constexpr (std::is_same_v<std::decay_t<decltype(member)>, Placement>) {
        // Passing true lets an unknown name through, as it may belong to a scene object. A name
        // that is a known template must still be a marker.
        CheckTemplate(templates, std::string(name), member.name, {MARKER}, true);
      }
    });
  } catch (const FieldError& error) {
    return "field " + Quoted(error.field) + ": " + error.problem;
  }
  return "";
}
