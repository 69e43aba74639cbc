// Costs of the engine's per-frame machinery: resuming routines, finding contacts and
// advancing tweens.
#include <benchmark/benchmark.h>

#include "engine/World.h"

namespace {

// Each benchmark builds its own World before timing starts and then times one engine step per
// iteration: the whole world step for routines, the contact step after a nudge of the balls, or
// the tween step alone. Looper supplies the routine load. Its loop never returns, so each started
// routine is there to be resumed again in every later step.
class Looper : public Behaviour {
 public:
  Routine Spin() {
    while (true) {
      co_await NextFrame();
    }
  }
};

void BM_RoutineResume(benchmark::State& state) {
  World world;
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* looper = world.CreateObject("looper")->AddComponent<Looper>();
    world.StartRoutine(looper, looper->Spin());
  }
  // One untimed step keeps the first-step work of the new objects out of the figure.
  world.Step();
  for (auto _ : state) {
    world.Step();
  }
  state.SetItemsProcessed(state.iterations() * count);
  // Inverting the rate gives time divided by resumes: 10 iterations with 100 loopers count as
  // 1,000.
  state.counters["ns_per_resume"] =
      benchmark::Counter(double(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(100)->Arg(1000);

// 1,000 ball-sized volumes laid out like chains on a board, moving a little each frame so the
// contact set changes.
void BM_Contacts(benchmark::State& state) {
  World world;
  const int count = int(state.range(0));
  std::vector<GameObject*> balls;
  for (int i = 0; i < count; ++i) {
    GameObject* obj = world.CreateObject("ball");
    Collider::AddCircle(*obj, 0.27f);
    // Rows of 20: ball 21 lands in column 1 of row 1, at about (-4.48, -8.63).
    obj->SetPosition({-5 + float(i % 20) * 0.52f, -9 + float(i / 20) * 0.37f, 0});
    balls.push_back(obj);
  }
  GameObject* bounds = world.CreateObject("bounds");
  Collider::AddBox(*bounds, {6, 10, 0});
  int frame = 0;
  for (auto _ : state) {
    // The sign alternates, starting with -0.05, so balls swing between two positions instead of
    // drifting away over a long run.
    const float shift = (frame++ % 2) ? 0.05f : -0.05f;
    for (GameObject* b : balls) {
      b->SetPosition(b->Position() + Vec3{shift, 0, 0});
    }
    world.contacts.Step(world);
    benchmark::DoNotOptimize(world.contacts.ActiveContacts());
  }
  state.counters["contacts"] = double(world.contacts.ActiveContacts());
}
BENCHMARK(BM_Contacts)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_TweenStep(benchmark::State& state) {
  World world;
  const int count = int(state.range(0));
  GameObject* owner = world.CreateObject("owner");
  for (int i = 0; i < count; ++i) {
    TweenArgs args;
    // The huge duration here and the tiny speed below keep both tweens running, so the load stays
    // constant.
    args.time = 1e9f;
    world.tweens.Value(*owner, 0, 1, args, [](float) {});
    TweenArgs move;
    move.speed = 1e-6f;
    world.tweens.MoveTo(*world.CreateObject("mover"), {1, 1, 0}, move);
  }
  for (auto _ : state) {
    world.tweens.Step(1.0f / 60);
  }
  // Each pass of the set-up loop starts two tweens, hence the factor 2.
  state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_TweenStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
