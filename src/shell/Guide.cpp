/*
 * Shows a tutorial hint and remembers, per type, that it was completed. Show makes the content
 * visible and may schedule Done, which hides it and stores the flag through CPlayerPrefs. IsDone
 * answers from a shared table of decoded flags, which is emptied when the store's revision or the
 * encryption switch differs from when it was filled.
 */
#include "shell/Guide.h"

#include <array>
#include <cstdint>
#include <optional>

#include "engine/PrefStore.h"
#include "shell/CPlayerPrefs.h"
#include "shell/Timer.h"

namespace {

// Keyed by the name, not the number, so reordering the enumeration keeps saved flags.
std::string DoneKey(Guide::Type type) {
  return "is_guide_" + std::string(Guide::TypeName(type)) + "_done";
}

// The flags as last decoded, good while the store's revision and the way values are read stay
// the same.
struct DoneFlags {
  std::uint64_t revision = 0;
  bool encrypted = true;
  // Sized by the last enumerator, so a type added after RailCannon must take its place here. An
  // empty entry has not been read yet.
  std::array<std::optional<bool>, std::size_t(Guide::Type::RailCannon) + 1> byType;
};

DoneFlags& KnownFlags() {
  static DoneFlags flags;
  return flags;
}

}  // namespace

// The texts go into the stored keys: changing one makes its saved flag read as not done.
std::string_view Guide::TypeName(Type type) {
  switch (type) {
    case Type::SwitchBalls:
      return "SwitchBalls";
    case Type::TipSkipBall:
      return "TipSkipBall";
    case Type::TipSwitchBalls:
      return "TipSwitchBalls";
    case Type::BeatBoss2:
      return "BeatBoss2";
    case Type::ClickToShoot:
      return "ClickToShoot";
    case Type::MatchThree:
      return "MatchThree";
    case Type::UseBoosters:
      return "UseBoosters";
    case Type::HiddenBall:
      return "HiddenBall";
    case Type::StoneBall:
      return "StoneBall";
    case Type::BlackBall:
      return "BlackBall";
    case Type::IcedBall:
      return "IcedBall";
    case Type::ShieldedBall:
      return "ShieldedBall";
    case Type::ChangingBall:
      return "ChangingBall";
    case Type::BoosterBall:
      return "BoosterBall";
    case Type::RailCannon:
      return "RailCannon";
  }
  return "Unknown";
}

bool Guide::IsDone(Type type) {
  DoneFlags& known = KnownFlags();
  const std::uint64_t revision = PrefStore::Instance().Revision();
  if (known.revision != revision || known.encrypted != CPlayerPrefs::_useRijndael) {
    known = {revision, CPlayerPrefs::_useRijndael, {}};
  }
  std::optional<bool>& flag = known.byType[std::size_t(type)];
  if (!flag) {
    flag = CPlayerPrefs::GetBool(DoneKey(type), false);
  }
  return *flag;
}

void Guide::SetDone(Type type, bool isDone) {
  // The table is not touched here; a change of the store's revision is what makes IsDone read
  // again.
  CPlayerPrefs::SetBool(DoneKey(type), isDone);
}

void Guide::Show() {
  if (content) {
    content->SetActive(true);
  }
  // Zero is a delay too; only a negative value leaves the hint waiting for a call to Done.
  if (autoHideAfterTime >= 0) {
    Timer::Schedule(this, autoHideAfterTime, [this] { Done(); });
  }
}

void Guide::Done() {
  if (content) {
    content->SetActive(false);
  }
  SetDone(type, true);
}
