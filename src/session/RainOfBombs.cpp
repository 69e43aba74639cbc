#include "session/RainOfBombs.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "engine/Contacts.h"
#include "engine/World.h"
#include "shell/Sound.h"
#include "shell/Timer.h"

namespace {

// With this many positions or more, a draw of 0 to 5 (of 0 to 9) aims at the fifth or sixth.
constexpr int FAVOURED_FROM = 6;
constexpr int FAVOURED_DRAW_MAX = 5;
constexpr int FAVOURED_FIRST = 4;
// Game time is a whole number of frames; a gap that is due must not miss by a rounding.
constexpr double TIME_TOLERANCE = 1e-4;

bool IsFallingBall(const Sphere* ball) {
  return ball && ball->status == Sphere::Status::Flying;
}

// The stack holds no transition but the flights of bombs still falling: a rain does not wait
// for its bombs to land, only for what they set off.
bool SettledButForFallingBombs() {
  const MonoUtils* utils = MonoUtils::instance.Get();
  const int falling = utils ? utils->numFallingBomb : 0;
  const std::vector<GameState::State>& states = GameState::states;
  return int(states.size()) == 1 + falling &&
         std::count(states.begin(), states.end(), GameState::State::Flying) == falling;
}

// The bomb has arrived: its volume wakes, and the contacts of the next frame let it strike.
// If it struck nothing by then, it burst on nothing.
void Land(GameObject& bomb) {
  Sphere* ball = bomb.GetComponent<Sphere>();
  if (!IsFallingBall(ball)) {
    if (!ball) {
      bomb.world().Destroy(&bomb);  // only a look: it has done its part
    }
    return;
  }
  if (MonoUtils* utils = MonoUtils::instance.Get()) {
    --utils->numFallingBomb;
  }
  if (auto* volume = bomb.GetComponent<Collider>()) {
    volume->enabled = true;
  }
  Ref<Sphere> landed(ball);
  Timer::Schedule(ball, 0, [landed] {
    if (Sphere* missed = landed.Get(); IsFallingBall(missed)) {
      missed->MyDestroy();
      GameState::EndFlying();
    }
  });
}

}  // namespace

bool RainOfBombs::Start() {
  MonoUtils* utils = MonoUtils::instance.Get();
  if (!utils) {
    return false;
  }
  utils->world().StartRoutine(utils, RainBomb());
  return true;
}

Routine RainOfBombs::RainBomb() {
  const Ref<MonoUtils> utils = MonoUtils::instance.Get();
  assert(utils && "a rain of bombs runs on the play scene's MonoUtils");
  World& world = utils->world();
  ++utils->numDroppingBomb;
  double lastDropTime = 0;
  int dropped = 0;
  const Wait poll{POLL};
  while (MonoUtils::GetTotalBalls() > 0) {
    if (!SettledButForFallingBombs() ||
        world.TimeExact() - lastDropTime < DROP_GAP - TIME_TOLERANCE) {
      co_await poll;
      continue;
    }
    const std::vector<Vec3> positions = MonoUtils::GetPositions();
    DropBomb(world, utils->rainBomb, positions[std::size_t(ChooseTarget(int(positions.size())))]);
    lastDropTime = world.TimeExact();
    if (++dropped == BOMBS) {
      break;
    }
    co_await poll;
  }
  const Wait last{END_WAIT};
  co_await last;
  --utils->numDroppingBomb;
}

int RainOfBombs::ChooseTarget(int positions) {
  if (Random::Range(0, 10) <= FAVOURED_DRAW_MAX && positions >= FAVOURED_FROM) {
    return Random::Range(FAVOURED_FIRST, FAVOURED_FIRST + 2);
  }
  if (positions > 2) {
    // Any ball but the last of the list.
    return Random::Range(0, positions - 1);
  }
  return 0;
}

GameObject* RainOfBombs::DropBomb(World& world, const std::string& templateName,
                                  const Vec3& target) {
  GameObject* bomb =
      templateName.empty() ? nullptr : world.Instantiate(templateName, target + DROP_OFFSET);
  if (!bomb) {
    return nullptr;
  }
  if (IsFallingBall(bomb->GetComponent<Sphere>())) {
    GameState::BeginFlying();
    if (MonoUtils* utils = MonoUtils::instance.Get()) {
      ++utils->numFallingBomb;
    }
    if (auto* volume = bomb->GetComponent<Collider>()) {
      volume->enabled = false;
    }
  }
  Sound::PlayIfPresent(Sound::Others::FireBall, 0.5f);
  TweenArgs fall;
  fall.time = FALL_TIME;
  const Ref<GameObject> falling(bomb);
  fall.onComplete = [falling] {
    if (GameObject* arrived = falling.Get()) {
      Land(*arrived);
    }
  };
  world.tweens.MoveTo(*bomb, target, std::move(fall));
  return bomb;
}
