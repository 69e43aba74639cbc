// The per-frame chain pass: two paths of 300 linked balls each, moved as the game moves them
// (heads along the way points, every follower placed 0.52 behind its leader, spin included),
// beside a bare kernel that only walks the same way points to place each follower, and the
// pass once more where nothing draws the spin. Then the whole frame of the same board
// (trigger contacts, timers and tweens included), the contact step alone, one match check,
// shots fired into the chains until each has settled, and the same board under a boss fight:
// the boss and a block character roaming over the chains and firing recolouring bullets into
// them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bosses/BossA1.h"
#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/Paths.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/World.h"
#include "scenes/BossTemplates.h"
#include "scenes/GameTemplates.h"

namespace {

constexpr int PATHS = 2;
constexpr int BALLS_PER_PATH = 300;
constexpr int BALLS = PATHS * BALLS_PER_PATH;
// Heads start this far along their path and turn round every so many frames, so a chain of
// 156 units never runs off either end however long the benchmark runs.
constexpr float HEAD_START = 200;
constexpr int TURN_FRAMES = 2400;
constexpr float SPEED = 0.5f;

// Two long wavy paths, 1 unit between control points.
PathSetRecord BenchPaths() {
  PathSetRecord set;
  set.name = "BenchPaths";
  for (int p = 0; p < PATHS; ++p) {
    std::vector<Vec3>& points = set.paths.emplace_back();
    for (int i = 0; i < 240; ++i) {
      points.push_back({float(i), 2 * std::sin(float(i) / 3) + 6 * float(p)});
    }
  }
  return set;
}

// The first way point at least `distance` along a path.
int WaypointAt(const Paths& paths, int path, float distance) {
  int i = 0;
  while (paths.LengthBetween(path, 0, i) < distance) {
    ++i;
  }
  return i;
}

// How the balls of a bench chain are coloured.
enum class Colors {
  Cycle,  // 1 2 3 4 5 1 2 ...: no two neighbours alike, so nothing ever matches
  Pairs,  // 1 1 2 2 3 3 ...: a shot of the pair's colour completes a group of three
};

class ChainWorld {
 public:
  World world;
  std::vector<SphereController*> controllers;

  explicit ChainWorld(Colors colors = Colors::Cycle) {
    RegisterGameTemplates(world.templates());
    RegisterPathSet(world.templates(), BenchPaths());
    FillMonoUtils(*world.CreateObject("MonoUtils")->AddComponent<MonoUtils>());
    world.Instantiate("BenchPaths");
    GameState::Init();
    SphereController::attacks = Attacks{};
    // A path controller sets its board up again when it starts (in the first full frame).
    SphereController::attacks.paths = "BenchPaths";
    const Paths& paths = *Paths::instance;
    for (int p = 0; p < PATHS; ++p) {
      auto* controller = world.CreateObject("Path")->AddComponent<SphereController>();
      controller->index = p;
      controller->defaultSpeed = SPEED;
      Sphere* head = controller->Spawn(true, SphereType::Sphere1);
      for (int i = 1; i < BALLS_PER_PATH; ++i) {
        const int color = colors == Colors::Pairs ? i / 2 : i;
        controller->Spawn(false, static_cast<SphereType>(color % NUM_ORDINARY_COLORS));
      }
      head->pathIndex = WaypointAt(paths, p, HEAD_START);
      head->gameObject()->SetPosition(paths.waypoints[p][head->pathIndex]);
      head->SetSpeedAtOnce(SPEED);
      for (Sphere* ball = head->follower(); ball; ball = ball->follower()) {
        ball->MyUpdate();
      }
      controllers.push_back(controller);
    }
  }

  // Turns every chain round once in TURN_FRAMES calls, one call a frame.
  void KeepOnPaths() {
    if (++frame_ % TURN_FRAMES == 0) {
      for (SphereController* controller : controllers) {
        Sphere* head = controller->spheres.front();
        head->SetDirection(-head->direction());
      }
    }
  }

 private:
  int frame_ = 0;
};

// Reports each iteration's time per ball.
void CountPerBall(benchmark::State& state) {
  state.counters["per_ball"] = benchmark::Counter(
      BALLS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One whole frame of the world an iteration.
void RunWholeFrames(benchmark::State& state, ChainWorld& chains) {
  for (auto _ : state) {
    chains.KeepOnPaths();
    chains.world.Step();
  }
  CountPerBall(state);
}

void BM_ChainPass(benchmark::State& state) {
  ChainWorld chains;
  for (auto _ : state) {
    chains.KeepOnPaths();
    for (SphereController* controller : chains.controllers) {
      controller->Update();
    }
    benchmark::DoNotOptimize(chains.controllers.front()->spheres.back());
  }
  CountPerBall(state);
}
BENCHMARK(BM_ChainPass);

// The same pass in a run that draws no spin (headless, no screenshot).
void BM_ChainPassUndrawn(benchmark::State& state) {
  Sphere::spinDrawn = false;
  BM_ChainPass(state);
  Sphere::spinDrawn = true;
}
BENCHMARK(BM_ChainPassUndrawn);

// The same way points as plain arrays; each follower walks back from its leader's way point.
void BM_BareFollowerKernel(benchmark::State& state) {
  ChainWorld chains;
  const Paths& paths = *Paths::instance;
  struct Chain {
    const std::vector<Vec3>* w;
    const std::vector<float>* length;
    const std::vector<Vec3>* dir;
    std::vector<Vec3> position;
    std::vector<int> index;
  };
  std::vector<Chain> all;
  for (int p = 0; p < PATHS; ++p) {
    Chain c{&paths.waypoints[p], &paths.segmentLengths[p], &paths.segmentDirections[p], {}, {}};
    for (const Sphere* ball : chains.controllers[p]->spheres) {
      c.position.push_back(ball->gameObject()->Position());
      c.index.push_back(ball->pathIndex);
    }
    all.push_back(std::move(c));
  }
  const float step = SPEED / World::FRAMES_PER_SECOND;
  int frame = 0;
  float direction = 1;
  for (auto _ : state) {
    if (++frame % TURN_FRAMES == 0) {
      direction = -direction;
    }
    for (Chain& c : all) {
      const std::vector<Vec3>& w = *c.w;
      const std::vector<float>& length = *c.length;
      const std::vector<Vec3>& dir = *c.dir;
      // The head slides along its segment, stepping to the next way point when it passes one.
      int& at = c.index[0];
      c.position[0] += dir[at] * (step * direction);
      if (direction > 0 && Distance(c.position[0], w[at]) >= length[at]) {
        ++at;
      } else if (direction < 0 && Dot(c.position[0] - w[at], dir[at]) < 0) {
        --at;
      }
      for (int i = 1; i < BALLS_PER_PATH; ++i) {
        const int from = c.index[i - 1];
        float acc = Distance(w[from], c.position[i - 1]);
        for (int k = from; k >= 0; --k) {
          if (k != from) {
            acc += length[k];
          }
          if (acc >= Sphere::SPACING) {
            c.index[i] = k;
            c.position[i] = w[k] + dir[k] * (acc - Sphere::SPACING);
            break;
          }
        }
      }
    }
    benchmark::DoNotOptimize(all.front().position.back());
  }
  CountPerBall(state);
}
BENCHMARK(BM_BareFollowerKernel);

// The whole frame of the board: contacts among the 600 balls (599 touching pairs per path),
// the chain pass, timers, tweens and the balls' own visual steps.
void BM_FullFrame(benchmark::State& state) {
  ChainWorld chains;
  RunWholeFrames(state, chains);
}
BENCHMARK(BM_FullFrame);

// The whole frame of the same board with a boss fight over it: the boss and a block
// character roam over the chains and fire recolouring bullets five times a second, two at a
// time, so bullets keep crossing the balls and recolouring them.
void BM_BossFightFrame(benchmark::State& state) {
  ChainWorld chains;
  GameObject* cannon = chains.world.CreateObject("Cannon");
  cannon->tag = "Cannon";
  cannon->SetPosition({40, -10, 0});
  for (const char* name : {BOSS_A1, BLOCK_CHAR}) {
    BossA1* boss = chains.world.Instantiate(name)->GetComponent<BossA1>();
    boss->worldMovingPoints = {{20, 2, 0}, {60, 8, 0}};
    boss->movingSpeed = 3;
    boss->fireDelay = 0.1f;
    boss->syncDelay = 0.1f;
    boss->doubleBullet = true;
    boss->bulletSpeed = 6;
    boss->nEW_BULLET_TYPE = NEW_BULLET_TYPE::ChangeBallColor;
  }
  chains.world.Instantiate(ROCKET_MANAGER);
  RunWholeFrames(state, chains);
}
BENCHMARK(BM_BossFightFrame);

// The trigger-contact step alone on the same board.
void BM_ContactStep(benchmark::State& state) {
  ChainWorld chains;
  chains.world.Step();
  for (auto _ : state) {
    chains.world.contacts.Step(chains.world);
  }
  state.counters["contacts"] = double(chains.world.contacts.ActiveContacts());
}
BENCHMARK(BM_ContactStep);

// One match check that finds no group: the group search, the pusher and multicolour lists
// and the gap pass over every ball of a 300-ball path.
void BM_MatchCheckWithoutGroup(benchmark::State& state) {
  ChainWorld chains;
  chains.world.Step();
  SphereController& path = *chains.controllers.front();
  Sphere* middle = path.spheres[BALLS_PER_PATH / 2];
  for (auto _ : state) {
    path.OnListSpheresChanged(middle, 3);
  }
}
BENCHMARK(BM_MatchCheckWithoutGroup);

// A shot of the colour of a pair, placed just beside it and flying at it.
void ShootAtPair(World& world, Sphere& target) {
  const Vec3 at = target.gameObject()->Position();
  const Vec3 along = (target.destination() - at).Normalized();
  const Vec3 across{-along.y, along.x, 0};
  Sphere* shot = SphereController::Spawn(target.type);
  shot->gameObject()->SetPosition(at + across * 0.5f - along * 0.15f);
  shot->status = SphereStatus::Preparing;
  shot->flyingDirection = -across;
  shot->Fly();
  benchmark::DoNotOptimize(world.ObjectCount());
}

// Shots into chains of pairs: each lands, is inserted, completes a group of three that
// explodes, and the front part stops to wait; an iteration is one shot, stepped frame by frame
// until the game-state stack is normal again.
void BM_ShotExplodesAGroup(benchmark::State& state) {
  auto chains = std::make_unique<ChainWorld>(Colors::Pairs);
  chains->world.Step();
  std::size_t cursor = 0;
  std::int64_t frames = 0;
  std::int64_t explosions = 0;
  for (auto _ : state) {
    SphereController* path = chains->controllers[cursor % PATHS];
    if (path->spheres.size() < BALLS_PER_PATH / 2) {
      state.PauseTiming();
      chains.reset();  // worlds nest: the old one goes before the next is made current
      chains = std::make_unique<ChainWorld>(Colors::Pairs);
      chains->world.Step();
      path = chains->controllers[cursor % PATHS];
      state.ResumeTiming();
    }
    // The first pair at or after a point that moves along the chain with every shot.
    const std::vector<Sphere*>& balls = path->spheres;
    std::size_t i = (cursor * 7) % (balls.size() - 1);
    while (i + 1 < balls.size() &&
           !(balls[i]->follower() == balls[i + 1] && balls[i]->type == balls[i + 1]->type)) {
      ++i;
    }
    ++cursor;
    if (i + 1 >= balls.size()) {
      continue;
    }
    const std::size_t before = balls.size();
    ShootAtPair(chains->world, *balls[i]);
    int stepped = 0;
    do {
      chains->world.Step();
      ++stepped;
    } while ((!GameState::IsNormal() || stepped < 2) && stepped < 600);
    frames += stepped;
    explosions += path->spheres.size() < before ? 1 : 0;
  }
  state.counters["frames_per_shot"] =
      benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
  state.counters["exploded_share"] =
      benchmark::Counter(double(explosions), benchmark::Counter::kAvgIterations);
  state.counters["per_frame"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShotExplodesAGroup);

}  // namespace
