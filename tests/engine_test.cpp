/*
 * Drives an engine `World` through its public interface and checks what can be seen from outside:
 * the order of logged hooks, counters, weak handles, positions and contact counts. Most tests
 * build a fresh world, set up objects and behaviours, advance whole frames with `Step`, and then
 * compare state. Time is counted in frames at 60 a second, so many expectations are a duration
 * turned into a frame number and checked on both sides of it. The contact tests work out the
 * expected pairs with their own geometry and compare only the totals or the order of notices. The
 * event and instance tests near the end share static state that outlives a single world, so they
 * also check what remains after objects are gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Instance.h"
#include "engine/Skeleton.h"
#include "engine/World.h"

namespace {

// Records every hook it sees, in order, into a shared log.
class Recorder : public Behaviour {
 public:
  explicit Recorder(std::vector<std::string>* log, std::string id) : log_(log), id_(id) {}
  void Awake() override { log_->push_back(id_ + ".Awake"); }
  void Start() override { log_->push_back(id_ + ".Start"); }
  void Update() override { log_->push_back(id_ + ".Update"); }
  void LateUpdate() override { log_->push_back(id_ + ".LateUpdate"); }
  // Contact entries put the receiver first: "a.Enter.b" means that a was told about b. The contact
  // tests depend on this to tell the two sides of one pair apart.
  void OnTriggerEnter(GameObject& other) override { log_->push_back(id_ + ".Enter." + other.name); }
  void OnTriggerExit(GameObject& other) override { log_->push_back(id_ + ".Exit." + other.name); }
  void OnDestroy() override { log_->push_back(id_ + ".Destroy"); }

 private:
  std::vector<std::string>* log_;
  std::string id_;
};

// Makes the progress of a routine visible through `runs`, which goes up between waits. Tests that
// need only a component to own a scheduled call use it too.
class Counter : public Behaviour {
 public:
  int runs = 0;
  // Counts before it waits, so the first count happens as soon as the routine starts. The last
  // count is followed by one more wait, so with `times` 3 the count reaches 3 after 0.5 s, but the
  // routine stays pending until 0.75 s.
  Routine Count(int times) {
    for (int i = 0; i < times; ++i) {
      ++runs;
      co_await Wait(0.25);
    }
  }
  // Ends with `runs` at 3: one count at the start, two on the next frame, and the last increment
  // is not reached because stopping takes effect at the wait before it.
  Routine StopsItself() {
    ++runs;
    co_await NextFrame();
    ++runs;
    StopAllRoutines();
    ++runs;  // still runs: the routine ends at its next wait
    co_await NextFrame();
    ++runs;
  }
  // Has no end of its own, so it goes away only when it is stopped or its owner is destroyed.
  Routine EveryFrame() {
    while (true) {
      ++runs;
      co_await NextFrame();
    }
  }
};

// Each step is one sixtieth of a second of game time, so 15 frames make 0.25 s and 30 make 0.5 s.
void StepFrames(World& world, int n) {
  for (int i = 0; i < n; ++i) {
    world.Step();
  }
}

}  // namespace

TEST(WorldTest, FrameOrderRunsHooksInTheDocumentedPhases) {
  World world;
  std::vector<std::string> log;
  GameObject* a = world.CreateObject("a");
  auto* rec = a->AddComponent<Recorder>(&log, "a");
  // A zero delay puts the task in the coming frame, where it runs after the updates and before the
  // late updates. That slot is what the second expectation pins down.
  world.Schedule(rec, 0, [&] { log.push_back("task"); });
  // `Awake` runs inside `AddComponent`, while `Start` is held back until the first step.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake"}));

  world.Step();
  EXPECT_EQ(log,
            (std::vector<std::string>{"a.Awake", "a.Start", "a.Update", "task", "a.LateUpdate"}));
  log.clear();
  world.Destroy(a);
  world.Step();
  // A marked object takes no more part in the frame and is gone at its end.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Destroy"}));
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(WorldTest, UpdatesRunInCreationOrderAndNewBehavioursStartNextFrame) {
  World world;
  std::vector<std::string> log;
  world.CreateObject("first")->AddComponent<Recorder>(&log, "1");
  world.CreateObject("second")->AddComponent<Recorder>(&log, "2");
  world.Step();
  log.clear();
  // The log was cleared just before this, so "3.Awake" is written here, ahead of the step. The
  // step then starts the newcomer before any update runs, and its own update comes last because it
  // was created last.
  world.CreateObject("third")->AddComponent<Recorder>(&log, "3");
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"3.Awake", "3.Start", "1.Update", "2.Update", "3.Update",
                                           "1.LateUpdate", "2.LateUpdate", "3.LateUpdate"}));
}

TEST(WorldTest, WeakHandlesReadNoneAfterDestruction) {
  World world;
  GameObject* obj = world.CreateObject("ball");
  auto* comp = obj->AddComponent<Counter>();
  Ref<GameObject> objRef(obj);
  Ref<Counter> compRef(comp);
  world.Destroy(obj);
  EXPECT_TRUE(objRef);  // deferred: still there until the end of the frame
  // Reading through the raw pointer is allowed only because `Destroy` merely marks the object;
  // after the next step `obj` must not be used.
  EXPECT_TRUE(obj->IsDestroying());
  world.Step();
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);

  GameObject* now = world.CreateObject("now");
  Ref<GameObject> nowRef(now);
  // The immediate form empties the handle without a step, unlike the deferred one above.
  world.DestroyImmediate(now);
  EXPECT_FALSE(nowRef);
}

TEST(WorldTest, DestroyingAParentDestroysItsChildren) {
  World world;
  GameObject* parent = world.CreateObject("parent");
  GameObject* child = world.CreateObject("child", parent);
  Ref<GameObject> childRef(child);
  EXPECT_EQ(parent->Find("child"), child);
  // Only the parent is marked; the child has to go with it in the same step.
  world.Destroy(parent);
  world.Step();
  EXPECT_FALSE(childRef);
}

TEST(WorldTest, DelayedDestroyWaitsItsTime) {
  World world;
  GameObject* obj = world.CreateObject("fx");
  Ref<GameObject> ref(obj);
  // 0.5 s is 30 frames: the object must survive 29 steps and be gone after the 30th.
  world.Destroy(obj, 0.5f);
  StepFrames(world, 29);
  EXPECT_TRUE(ref);
  StepFrames(world, 1);
  EXPECT_FALSE(ref);
}

TEST(WorldTest, TransformHierarchyComposesAndKeepsWorldPositionOnReparent) {
  World world;
  GameObject* root = world.CreateObject("root");
  root->SetPosition({1, 2, 0});
  root->SetRotation(Quat::FromZ(90));
  GameObject* child = world.CreateObject("child", root);
  // The root's quarter turn about z carries the local offset (1, 0) to (0, 1). Added to the root's
  // (1, 2), this gives (1, 3) in the world.
  child->SetLocalPosition({1, 0, 0});
  const Vec3 p = child->Position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 3, 1e-5);
  // With `true` the world position is kept, so the local position has to be rewritten. If it were
  // left at (1, 0), the child would jump there once it had no parent.
  child->SetParent(nullptr, true);
  EXPECT_NEAR(child->Position().x, 1, 1e-5);
  EXPECT_NEAR(child->Position().y, 3, 1e-5);
}

TEST(SchedulerTest, ZeroDelayRunsOnTheNextFrameNotImmediately) {
  World world;
  auto* owner = world.CreateObject("owner")->AddComponent<Counter>();
  int runs = 0;
  world.Schedule(owner, 0, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  world.Step();
  EXPECT_EQ(runs, 1);
  // A second step shows that the call was one-shot and did not stay queued.
  world.Step();
  EXPECT_EQ(runs, 1);
}

TEST(SchedulerTest, DelaysWakeOnTheExactFrame) {
  // 0.25 s is 15 frames at 60 Hz; a summed float clock would wake a frame late.
  World world;
  auto* owner = world.CreateObject("owner")->AddComponent<Counter>();
  // Starts at -1, which no frame number matches, so a call that does not fire cannot pass by
  // accident.
  std::int64_t firedAt = -1;
  world.Schedule(owner, 0.25f, [&] { firedAt = world.FrameCount(); });
  // 0.1f is a little more than 6/60 as a float; it must still wake on frame 6.
  std::int64_t tenthAt = -1;
  world.Schedule(owner, 0.1f, [&] { tenthAt = world.FrameCount(); });
  StepFrames(world, 20);
  EXPECT_EQ(firedAt, 15);
  EXPECT_EQ(tenthAt, 6);
}

TEST(SchedulerTest, DelayedCallsAndRoutinesAreDroppedWithTheirOwner) {
  World world;
  GameObject* obj = world.CreateObject("owner");
  auto* counter = obj->AddComponent<Counter>();
  int runs = 0;
  // 0.1 s is 6 frames, but the owner is destroyed during the second, so this call is still waiting
  // when it has to be dropped.
  world.Schedule(counter, 0.1f, [&] { ++runs; });
  world.StartRoutine(counter, counter->EveryFrame());
  EXPECT_EQ(counter->runs, 1);  // a routine runs at once until its first wait
  world.Step();
  EXPECT_EQ(counter->runs, 2);
  world.Destroy(obj);
  world.Step();
  // The component went with its object, so from here on only the local `runs` and the world's task
  // count may be read. Ten more frames carry the clock well past the time the call was due.
  StepFrames(world, 10);
  EXPECT_EQ(runs, 0);
  // Covers both pieces of work: the delayed call and the routine that would otherwise loop for
  // ever.
  EXPECT_EQ(world.PendingTasks(), 0u);
}

TEST(SchedulerTest, ARoutineMayStopItselfWhileRunning) {
  World world;
  auto* counter = world.CreateObject("owner")->AddComponent<Counter>();
  world.StartRoutine(counter, counter->StopsItself());
  StepFrames(world, 5);
  // One count when started, then two on the first frame; the stop takes hold at the following
  // wait, so the fourth increment is not reached.
  EXPECT_EQ(counter->runs, 3);
  EXPECT_EQ(world.PendingTasks(), 0u);
}

TEST(SchedulerTest, DeactivatingTheOwnerDropsItsWork) {
  World world;
  GameObject* obj = world.CreateObject("owner");
  auto* counter = obj->AddComponent<Counter>();
  int runs = 0;
  world.Schedule(counter, 0.1f, [&] { ++runs; });
  // Switching off drops the pending call for good. Switching on again at once must not bring it
  // back, which is why both happen before any frame runs.
  obj->SetActive(false);
  obj->SetActive(true);
  StepFrames(world, 10);
  EXPECT_EQ(runs, 0);
}

TEST(SchedulerTest, RoutineWaitsSecondsOfGameTime) {
  World world;
  auto* counter = world.CreateObject("owner")->AddComponent<Counter>();
  world.StartRoutine(counter, counter->Count(3));
  EXPECT_EQ(counter->runs, 1);
  // The routine's waits end on frames 15, 30 and 45. Fourteen frames stop just short of the first,
  // and the single step after them must cross it.
  StepFrames(world, 14);
  EXPECT_EQ(counter->runs, 1);
  StepFrames(world, 1);
  EXPECT_EQ(counter->runs, 2);
  StepFrames(world, 15);
  EXPECT_EQ(counter->runs, 3);
  // This brings the total to 60 frames, past the last wait at 45, so the finished routine must
  // have left the queue.
  StepFrames(world, 30);
  EXPECT_EQ(world.PendingTasks(), 0u);
}

TEST(SchedulerTest, NamedAndRepeatingCalls) {
  World world;
  auto* owner = world.CreateObject("owner")->AddComponent<Counter>();
  int repeats = 0;
  // The first call comes after 0.5 s and the next one 0.5 s later, on frames 30 and 60, so 60
  // frames give exactly two.
  owner->InvokeRepeating("tick", 0.5f, 0.5f, [&] { ++repeats; });
  EXPECT_TRUE(owner->IsInvoking("tick"));
  StepFrames(world, 60);
  EXPECT_EQ(repeats, 2);
  owner->CancelInvoke("tick");
  EXPECT_FALSE(owner->IsInvoking("tick"));
  StepFrames(world, 60);
  EXPECT_EQ(repeats, 2);
  // A period of 0.00001 s or less is refused.
  owner->InvokeRepeating("fast", 0, 0.00001f, [&] { ++repeats; });
  EXPECT_FALSE(owner->IsInvoking("fast"));
}

TEST(ContactTest, BeginAndEndReachBothSidesOnceEach) {
  World world;
  std::vector<std::string> log;
  GameObject* a = world.CreateObject("a");
  a->AddComponent<Recorder>(&log, "a");
  Collider::AddCircle(*a, 0.27f);
  GameObject* b = world.CreateObject("b");
  b->AddComponent<Recorder>(&log, "b");
  // The vector holds half sizes, so the box reaches 0.5 either way from its centre.
  Collider::AddBox(*b, {0.5f, 0.5f, 0});
  b->SetPosition({5, 0, 0});
  world.Step();
  log.clear();

  // The box's left edge is now at 0.6 - 0.5 = 0.1, inside the circle's radius of 0.27. At x = 5
  // the edge was at 4.5, far out of reach.
  b->SetPosition({0.6f, 0, 0});
  // More than one frame, so that a contact told again while it merely lasts would show up as extra
  // entries.
  StepFrames(world, 3);
  std::vector<std::string> contacts;
  for (const auto& e : log) {
    // The log also holds update entries from each frame, so only contact notices are kept. Exits
    // are kept too, so a contact that flickered off would fail the comparison.
    if (e.find("Enter") != std::string::npos || e.find("Exit") != std::string::npos) {
      contacts.push_back(e);
    }
  }
  EXPECT_EQ(contacts, (std::vector<std::string>{"a.Enter.b", "b.Enter.a"}));

  log.clear();
  b->SetPosition({3, 0, 0});
  StepFrames(world, 3);
  contacts.clear();
  for (const auto& e : log) {
    if (e.find("Exit") != std::string::npos) {
      contacts.push_back(e);
    }
  }
  EXPECT_EQ(contacts, (std::vector<std::string>{"a.Exit.b", "b.Exit.a"}));
}

TEST(ContactTest, LinkedBallsStayInContactAndAGapEndsIt) {
  World world;
  std::vector<std::string> log;
  GameObject* a = world.CreateObject("a");
  a->AddComponent<Recorder>(&log, "a");
  Collider::AddCircle(*a, 0.27f);
  GameObject* b = world.CreateObject("b");
  Collider::AddCircle(*b, 0.27f);
  // Two radii of 0.27 reach 0.54, so centres 0.52 apart overlap by 0.02, while the later 0.6
  // leaves a gap of 0.06.
  b->SetPosition({0.52f, 0, 0});
  StepFrames(world, 5);
  EXPECT_EQ(world.contacts.ActiveContacts(), 1u);
  b->SetPosition({0.6f, 0, 0});
  world.Step();
  EXPECT_EQ(world.contacts.ActiveContacts(), 0u);
}

TEST(ContactTest, ManyVolumesFindOnlyTrueOverlaps) {
  World world;
  // A row of 200 balls 0.52 apart: exactly 199 touching neighbours.
  for (int i = 0; i < 200; ++i) {
    GameObject* obj = world.CreateObject("ball");
    Collider::AddCircle(*obj, 0.27f);
    // Direct neighbours at 0.52 are under the 0.54 reach, while every second ball is 1.04 away.
    // The row runs from -50 to 53.48, where float rounding is far smaller than the 0.02 overlap.
    obj->SetPosition({-50 + i * 0.52f, 0, 0});
  }
  world.Step();
  EXPECT_EQ(world.contacts.ActiveContacts(), 199u);
}

// Scattered circles and boxes, a few of them spanning many grid cells, in counts either side
// of where the contact step changes how it finds candidate pairs: the contacts are exactly the
// touching pairs either way. Positions lie on a 0.1 lattice, so no pair is within rounding of
// touching.
TEST(ContactTest, ScatteredCirclesAndBoxesTouchExactlyAsTheirShapesDo) {
  // `half` is the radius of a circle, or half the side of a square box.
  struct Shape {
    bool circle;
    double x, y, half;
  };
  // The reference answer, worked out in doubles and apart from the engine. All three cases use a
  // strict comparison, so shapes that only meet at an edge would not count.
  auto touch = [](const Shape& a, const Shape& b) {
    if (a.circle && b.circle) {
      return std::hypot(a.x - b.x, a.y - b.y) < a.half + b.half;
    }
    if (!a.circle && !b.circle) {
      return std::fabs(a.x - b.x) < a.half + b.half && std::fabs(a.y - b.y) < a.half + b.half;
    }
    const Shape& c = a.circle ? a : b;
    const Shape& box = a.circle ? b : a;
    // Clamping the circle's centre to the box gives the box's nearest point to it. For a box at 0
    // with half size 0.33 and a circle at x = 0.5, that point is 0.33, and the distance 0.17 is
    // below 0.26, so they touch. A centre inside the box clamps to itself and gives distance 0.
    const double nx = std::clamp(c.x, box.x - box.half, box.x + box.half);
    const double ny = std::clamp(c.y, box.y - box.half, box.y + box.half);
    return std::hypot(c.x - nx, c.y - ny) < c.half;
  };
  for (const int count : {12, 40, 63, 64, 65, 150}) {
    SCOPED_TRACE(count);
    World world;
    std::vector<Shape> shapes;
    // Reset for every count, so each run is repeatable and a smaller layout is the beginning of a
    // larger one.
    std::uint32_t seed = 12345;
    // A linear congruential generator that relies on unsigned wrap-around at 32 bits. The low 8
    // bits are thrown away because they repeat with short periods in such a generator. The result
    // lies in 0 to range - 1.
    auto next = [&seed](int range) {
      seed = seed * 1664525u + 1013904223u;
      return int((seed >> 8) % std::uint32_t(range));
    };
    for (int i = 0; i < count; ++i) {
      const double x = (next(160) - 80) / 10.0, y = (next(120) - 60) / 10.0;
      // Every third shape is a box, and every thirtieth is a large one of half size 5.03. A count
      // of 12 therefore has one large box and 150 has five. The odd hundredths in the sizes keep
      // their sums off the 0.1 lattice.
      Shape shape{i % 3 != 0, x, y, i % 3 != 0 ? 0.26 : (i % 30 == 0 ? 5.03 : 0.33)};
      GameObject* obj = world.CreateObject("volume");
      if (shape.circle) {
        Collider::AddCircle(*obj, float(shape.half));
      } else {
        Collider::AddBox(*obj, {float(shape.half), float(shape.half), 0});
      }
      obj->SetPosition({float(x), float(y), 0});
      shapes.push_back(shape);
    }
    std::size_t touching = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      // Starting at i + 1 counts each pair once, as `ActiveContacts` does, and the bool adds 0 or
      // 1.
      for (std::size_t j = i + 1; j < shapes.size(); ++j) {
        touching += touch(shapes[i], shapes[j]);
      }
    }
    world.Step();
    // Guards against an empty layout, where an engine that found nothing would still match.
    EXPECT_GT(touching, 0u);
    EXPECT_EQ(world.contacts.ActiveContacts(), touching);
  }
}

// Several contacts that begin in one step are told in the order of the volumes' creation
// (the older volume of each pair first), not in their order across the board, whichever way
// the step finds its pairs.
TEST(ContactTest, ContactsBegunTogetherAreToldInTheOrderTheVolumesWereMade) {
  for (const int others : {0, 70}) {
    SCOPED_TRACE(others);
    World world;
    std::vector<std::string> log;
    std::vector<GameObject*> balls;
    for (const char* name : {"a", "b", "c", "d"}) {
      GameObject* obj = world.CreateObject(name);
      obj->AddComponent<Recorder>(&log, name);
      Collider::AddCircle(*obj, 0.27f);
      // Starts the balls 3 apart, at 0, 3, 6 and 9, so the first step begins no contact among
      // them.
      obj->SetPosition({float(balls.size()) * 3, 0, 0});
      balls.push_back(obj);
    }
    // The extra volumes only raise the count. They stand 2 apart in rows of ten from y = 20
    // upwards, so they touch neither one another nor the lettered balls.
    for (int i = 0; i < others; ++i) {
      Collider::AddCircle(*world.CreateObject("other"), 0.27f)
          ->gameObject()
          ->SetPosition({float(i % 10) * 2, 20 + float(i / 10) * 2, 0});
    }
    world.Step();
    log.clear();
    // Left to right c, d, a, b: c and d, d and a, a and b touch.
    for (const auto& [ball, x] :
         {std::pair{balls[2], -0.5f}, {balls[3], 0.0f}, {balls[0], 0.5f}, {balls[1], 1.0f}}) {
      ball->SetPosition({x, 0, 0});
    }
    world.Step();
    std::vector<std::string> begun;
    for (const std::string& e : log) {
      if (e.find(".Enter.") != std::string::npos) {
        begun.push_back(e);
      }
    }
    // Neighbours are 0.5 apart, under the 0.54 reach, and the next ones along are 1.0 apart.
    // Sorted by creation, the pairs are a-b, a-d and c-d, although c-d lies leftmost on the board.
    // Within each pair the older volume hears first.
    EXPECT_EQ(begun, (std::vector<std::string>{"a.Enter.b", "b.Enter.a", "a.Enter.d", "d.Enter.a",
                                               "c.Enter.d", "d.Enter.c"}));
  }
}

// Volumes that wander past one another, step after step, some going and new ones coming: each
// step's contacts are exactly the touching pairs, though the step reuses its last order.
TEST(ContactTest, WanderingVolumesTouchExactlyAsTheyStandEveryStep) {
  World world;
  std::uint32_t seed = 777;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % std::uint32_t(range));
  };
  // Positions in tenths of a unit, so no pair is within rounding of touching.
  struct Ball {
    GameObject* obj;
    int x, y;
  };
  std::vector<Ball> balls;
  // Adds a ball without placing its object. The loop below sets the position of every ball before
  // each step, so the new object does not take part at the origin.
  auto add = [&] {
    GameObject* obj = world.CreateObject("ball");
    Collider::AddCircle(*obj, 0.26f);
    balls.push_back({obj, next(60) - 30, next(20) - 10});
  };
  for (int i = 0; i < 40; ++i) {
    add();
  }
  for (int step = 0; step < 120; ++step) {
    SCOPED_TRACE(step);
    // On steps 5, 15, 25 and so on, one ball is swapped for a new one, which keeps the count at 40
    // while the set of volumes changes.
    if (step % 10 == 5) {
      const std::size_t gone = std::size_t(next(int(balls.size())));
      // The object still exists until the end of the coming step, but a marked object takes no
      // part in it. It must therefore leave `balls` before the expected pairs are counted.
      world.Destroy(balls[gone].obj);
      balls.erase(balls.begin() + std::ptrdiff_t(gone));
      add();
    }
    std::size_t touching = 0;
    for (std::size_t i = 0; i < balls.size(); ++i) {
      balls[i].x += next(5) - 2;
      balls[i].y += next(3) - 1;
      balls[i].obj->SetPosition({float(balls[i].x) / 10, float(balls[i].y) / 10, 0});
      // Looks back only at balls already moved in this pass, so each pair is judged once and at
      // the positions the step will see.
      for (std::size_t j = 0; j < i; ++j) {
        const int dx = balls[i].x - balls[j].x, dy = balls[i].y - balls[j].y;
        // Whole tenths make this exact: 5.2 squared is 27.04. Offsets of 5 and 1 give 26 and
        // touch; 5 and 2 give 29 and do not.
        touching += dx * dx + dy * dy < 27.04 ? 1 : 0;  // centres closer than 0.52
      }
    }
    world.Step();
    EXPECT_EQ(world.contacts.ActiveContacts(), touching);
  }
}

TEST(TweenTest, MoveToWithinATimeArrivesOnTime) {
  World world;
  GameObject* obj = world.CreateObject("mover");
  bool done = false;
  TweenArgs args;
  args.time = 0.5f;
  args.ease = Ease::Linear;
  args.onComplete = [&] { done = true; };
  world.tweens.MoveTo(*obj, {3, 0, 0}, args);
  // Half of the 30 frames that 0.5 s takes. With linear easing the object must be half way, at
  // 1.5.
  StepFrames(world, 15);
  EXPECT_NEAR(obj->Position().x, 1.5f, 1e-4);
  EXPECT_FALSE(done);
  StepFrames(world, 15);
  EXPECT_TRUE(done);
  // Compared without a tolerance: the move has to finish on the target itself, not merely near it.
  EXPECT_EQ(obj->Position(), (Vec3{3, 0, 0}));
}

TEST(TweenTest, SpeedPacedMoveAndValueTween) {
  World world;
  GameObject* obj = world.CreateObject("mover");
  TweenArgs args;
  args.speed = 8;
  int arrivedAt = -1;
  args.onComplete = [&] { arrivedAt = int(world.FrameCount()); };
  world.tweens.MoveTo(*obj, {0, 4, 0}, args);  // 4 units at 8 u/s: 0.5 s
  std::vector<float> values;
  TweenArgs valueArgs;
  valueArgs.time = 7;
  valueArgs.ease = Ease::Linear;
  world.tweens.Value(*obj, 4, 0.5f, valueArgs, [&](float v) { values.push_back(v); });
  // 420 frames are the full 7 s of the value tween. It must report once per frame and not at
  // creation, which gives 420 values.
  StepFrames(world, 420);
  EXPECT_EQ(arrivedAt, 30);
  ASSERT_EQ(values.size(), 420u);
  // Index 209 is the 210th report, half way through, so the value is 4 - 1.75 = 2.25.
  EXPECT_NEAR(values[209], 4 - 3.5f * 210 / 420, 1e-4);
  EXPECT_EQ(values.back(), 0.5f);
}

TEST(TweenTest, TweenStartedInAnUpdateEndsItsTimeLater) {
  // Made during a frame, before the tweens step: it must not count that frame too.
  class Starter : public Behaviour {
   public:
    void Update() override {
      // `Update` runs every frame, so the flag keeps this to a single tween and a single start
      // frame.
      if (!started) {
        started = true;
        startFrame = world().FrameCount();
        TweenArgs args;
        args.time = 0.5f;
        args.ease = Ease::Linear;
        args.onComplete = [this] { endFrame = world().FrameCount(); };
        world().tweens.Value(*gameObject(), 0, 1, args, [this](float v) { values.push_back(v); });
      }
    }
    bool started = false;
    std::int64_t startFrame = 0, endFrame = 0;
    std::vector<float> values;
  };
  World world;
  auto* starter = world.CreateObject("starter")->AddComponent<Starter>();
  StepFrames(world, 40);
  // If the frame that made the tween were counted as well, the end would come after 29 frames
  // instead of 30.
  EXPECT_EQ(starter->endFrame - starter->startFrame, 30);
  ASSERT_EQ(starter->values.size(), 30u);
  // The first report comes one frame in, one thirtieth of the way, and not at zero.
  EXPECT_NEAR(starter->values[0], 1.0f / 30, 1e-6);
}

TEST(TweenTest, DefaultEaseIsOutSineAndNamesResolve) {
  TweenArgs args;
  EXPECT_EQ(args.ease, Ease::EaseOutSine);
  Ease e;
  ASSERT_TRUE(EaseFromName("linear", e));
  EXPECT_EQ(e, Ease::Linear);
  EXPECT_FALSE(EaseFromName("wobble", e));
  // Out-sine at one half is the sine of 45 degrees, about 0.7071.
  EXPECT_NEAR(Evaluate(Ease::EaseOutSine, 0.5f), 0.70710678f, 1e-5);
}

TEST(TweenTest, CompletionCallByNameReachesTheObject) {
  class Listener : public Behaviour {
   public:
    bool hit = false;
    // Keeps `hit` set once the expected name has come, so a later message with another name cannot
    // clear it.
    bool OnMessage(std::string_view name) override {
      hit = hit || name == "OnHitBoss2";
      return true;
    }
  };
  World world;
  GameObject* target = world.CreateObject("controller");
  auto* listener = target->AddComponent<Listener>();
  GameObject* missile = world.CreateObject("missile");
  TweenArgs args;
  args.time = 0.1f;
  args.completeMessage = "OnHitBoss2";
  // The message goes to this object and not to the one being moved; the missile has no listener of
  // its own.
  args.messageTarget = Ref<GameObject>(target);
  world.tweens.MoveAlong(*missile, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, args);
  StepFrames(world, 10);
  EXPECT_TRUE(listener->hit);
  EXPECT_NEAR(missile->Position().x, 2, 1e-5);
}

TEST(AnimatorTest, TriggersMoveBetweenNamedStates) {
  World world;
  auto controller = std::make_shared<AnimatorController>();
  // "Show" lasts 0.5 s and then falls back to "Idle" by itself, while "Idle" is left only by the
  // "show" trigger.
  controller->AddState("Idle").AddState("Show", 0.5f, "Idle").OnTrigger("Idle", "show", "Show");
  auto* anim = world.CreateObject("badge")->AddComponent<Animator>(controller);
  world.Step();
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  anim->SetTrigger("show");
  world.Step();
  EXPECT_EQ(anim->CurrentStateName(), "Show");
  // The step that entered "Show" does not count towards its 0.5 s. After 29 more frames it still
  // holds, and the 30th returns to "Idle".
  StepFrames(world, 29);
  EXPECT_EQ(anim->CurrentStateName(), "Show");
  StepFrames(world, 1);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  // A trigger with no transition from the current state waits until one applies.
  anim->SetTrigger("hide");
  world.Step();
  EXPECT_TRUE(anim->IsTriggerSet("hide"));
}

TEST(SkeletonTest, OneShotThenQueuedLoop) {
  World world;
  auto* skel = world.CreateObject("green")->AddComponent<SkeletonAnimation>();
  // Supplies the clip durations that decide when a queued animation takes over: "ban" lasts 30
  // frames.
  skel->lengths = {{"ban", 0.5f}, {"idle", 1.0f}};
  skel->SetAnimation(0, "ban", false);
  skel->AddAnimation(0, "idle", true);
  world.Step();
  EXPECT_EQ(skel->GetCurrent(0), "ban");
  StepFrames(world, 30);
  EXPECT_EQ(skel->GetCurrent(0), "idle");
  EXPECT_TRUE(skel->IsLooping(0));
  // 200 frames are more than three lengths of the 1 s loop, so a clip that ended instead of
  // repeating would show.
  StepFrames(world, 200);
  EXPECT_EQ(skel->GetCurrent(0), "idle");
}

TEST(InputTest, PressReachesTheTopmostTargetBeforeUpdate) {
  World world;
  std::vector<std::string> log;
  GameObject* cannon = world.CreateObject("cannon");
  auto* target = cannon->AddComponent<PointerTarget>();
  target->radius = 0.6f;
  target->onDown.push_back([&] { log.push_back("down"); });
  target->onClick.push_back([&] { log.push_back("click"); });
  // Sits on the same object as the pointer target, so one log shows whether the press came before
  // that frame's update.
  cannon->AddComponent<Recorder>(&log, "c");
  world.Step();
  log.clear();
  // The screen centre is world (0, 0) with the default camera.
  world.input.PointerDown(270, 480);
  world.Step();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "down");
  EXPECT_EQ(log[1], "c.Update");
  EXPECT_TRUE(world.input.PointerHeld());
  world.input.PointerUp(270, 480);
  world.Step();
  // The log was not cleared after the press, so a count of one also shows that pressing alone did
  // not register a click.
  EXPECT_EQ(std::count(log.begin(), log.end(), "click"), 1);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  RandomSource a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(4, 8);
    EXPECT_EQ(x, b.Range(4, 8));
    EXPECT_GE(x, 4);
    EXPECT_LT(x, 8);
    const float f = a.Value();
    // The value is dropped, but the draw is needed: without it `b` would fall one draw behind `a`
    // and the next comparison of ranges would fail.
    b.Value();
    EXPECT_GE(f, 0);
    EXPECT_LE(f, 1);
  }
  // The upper end is exclusive, so equal bounds leave an empty range, for which the lower bound
  // comes back.
  EXPECT_EQ(a.Range(3, 3), 3);
}

TEST(SceneTest, LoadingASceneKeepsOnlySurvivors) {
  World world;
  int built = 0;
  world.scenes().Register(2, "Play", [&](World& w) {
    ++built;
    w.CreateObject("board");
  });
  GameObject* service = world.CreateObject("services");
  service->dontDestroyOnLoad = true;
  world.CreateObject("old");
  int loaded = -1;
  // The handle must be kept in a variable, because letting it go also removes the handler.
  const Subscription loading = world.onSceneLoaded.Subscribe([&](int index) { loaded = index; });
  // Only requests the load. The checks wait for the following step, whereas `LoadSceneNow`, used
  // further down, needs none.
  world.LoadScene(2);
  world.Step();
  EXPECT_EQ(built, 1);
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(world.ActiveScene(), 2);
  EXPECT_NE(world.FindByName("services"), nullptr);
  EXPECT_EQ(world.FindByName("old"), nullptr);
  EXPECT_NE(world.FindByName("board"), nullptr);
}

TEST(TemplateTest, InstantiateCopiesByNameAndWakesAfterTheWholeCopy) {
  World world;
  std::vector<std::string> log;
  world.templates().Register("Pusher", [&](World& w) {
    GameObject* obj = w.CreateObject("Pusher");
    obj->AddComponent<Recorder>(&log, "p");
    w.CreateObject("Wheel1", obj);
    // Logged after the component and the child were added, yet before "p.Awake". During
    // `Instantiate` waking is held back, while a plain `AddComponent` wakes at once.
    log.push_back("built");
    return obj;
  });
  GameObject* copy = world.Instantiate("Pusher", {1, 2, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"built", "p.Awake"}));
  EXPECT_NE(copy->Find("Wheel1"), nullptr);
  EXPECT_EQ(copy->Position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(world.Instantiate("Nothing"), nullptr);
}

// Whether an object is active follows every change above it, however often it was asked
// before: switching an ancestor, moving under another parent, leaving it.
// World positions are read through a frame each parent keeps for its children; after every
// change above, they are to the bit what composing the levels one by one gives, signed zeros
// included, and a world position set is found again where it was put.
TEST(HierarchyTest, WorldPositionsFollowEveryChangeAbove) {
  World world;
  GameObject* root = world.CreateObject("root");
  GameObject* middle = world.CreateObject("middle", root);
  GameObject* leaf = world.CreateObject("leaf", middle);
  GameObject* other = world.CreateObject("other");
  other->SetPosition({-4, 2.5f, 0});
  // The negative zero is deliberate: -0 plus +0 is +0, so a shortcut that skips adding a zero
  // offset would return the wrong sign.
  leaf->SetLocalPosition({0.3f, -0.0f, 0.1f});
  // Needed because == treats 0 and -0 as equal; this tells the two apart.
  const auto bits = [](float v) { return std::signbit(v) ? -1 : 1; };
  // Applies one change and compares the leaf's world position with its local position passed
  // through `middle`, which stays its parent throughout. It then checks a set and read-back, and
  // restores the leaf's local position so each change starts from the same offset.
  const auto step = [&](const char* what, const std::function<void()>& change) {
    SCOPED_TRACE(what);
    change();
    for (int read = 0; read < 2; ++read) {  // asked again, unchanged
      const Vec3 composed = middle->TransformPoint(leaf->LocalPosition());
      const Vec3 got = leaf->Position();
      EXPECT_EQ(got, composed);
      EXPECT_EQ(bits(got.x), bits(composed.x));
      EXPECT_EQ(bits(got.y), bits(composed.y));
    }
    const Vec3 target{1.7f, -2.3f, 0.4f};
    const Vec3 before = leaf->LocalPosition();
    // Setting a world position has to undo the parent's transform, so the read-back is compared
    // with a tolerance and not bit for bit.
    leaf->SetPosition(target);
    const Vec3 found = leaf->Position();
    EXPECT_NEAR(found.x, target.x, 1e-5);
    EXPECT_NEAR(found.y, target.y, 1e-5);
    EXPECT_NEAR(found.z, target.z, 1e-5);
    leaf->SetLocalPosition(before);
  };
  step("all at the origin", [] {});
  step("middle moved", [&] { middle->SetLocalPosition({3.1f, 0.7f, 0}); });
  step("root moved too", [&] { root->SetPosition({0.35f, -1.25f, 0}); });
  step("root back at the origin", [&] { root->SetLocalPosition({}); });
  step("root turned", [&] { root->SetRotation(Quat::FromZ(30)); });
  step("root turned back", [&] { root->SetLocalRotation(Quat{}); });
  step("middle scaled", [&] { middle->SetLocalScale({2, 0.5f, 1}); });
  step("middle unscaled", [&] { middle->SetLocalScale({1, 1, 1}); });
  // With `false` the local position is kept, so the leaf jumps to a new place in the world. The
  // two reparentings after it pass `true` and keep the world position.
  step("middle under another", [&] { middle->SetParent(other, false); });
  step("the other turned by Rotate", [&] { other->Rotate({0, 0, 45}); });
  step("middle on its own", [&] { middle->SetParent(nullptr, true); });
  step("middle back under the root", [&] { middle->SetParent(root, true); });
  step("middle a root at a negative zero", [&] {
    middle->SetParent(nullptr, false);
    middle->SetLocalPosition({-0.0f, 0.25f, 0});
  });
}

TEST(HierarchyTest, ActiveInHierarchyFollowsEveryChangeAbove) {
  World world;
  GameObject* root = world.CreateObject("root");
  GameObject* middle = world.CreateObject("middle", root);
  GameObject* leaf = world.CreateObject("leaf", middle);
  GameObject* off = world.CreateObject("off");
  off->SetActive(false);
  // The leaf itself is not switched in any step, so each change in the answer comes from above it.
  const auto step = [&](const char* what, const std::function<void()>& change, bool expected) {
    SCOPED_TRACE(what);
    change();
    EXPECT_EQ(leaf->ActiveInHierarchy(), expected);
    EXPECT_EQ(leaf->ActiveInHierarchy(), expected);  // asked again, unchanged
  };
  step(
      "all on", [] {}, true);
  step(
      "root off", [&] { root->SetActive(false); }, false);
  step(
      "root on", [&] { root->SetActive(true); }, true);
  step(
      "under an inactive parent", [&] { middle->SetParent(off); }, false);
  step(
      "parent switched on", [&] { off->SetActive(true); }, true);
  step(
      "parent switched off", [&] { off->SetActive(false); }, false);
  step(
      "detached", [&] { middle->SetParent(nullptr); }, true);
  step(
      "under it again", [&] { middle->SetParent(off); }, false);
  step(
      "middle moved back under the root", [&] { middle->SetParent(root); }, true);
  // Switching off an object beside `middle` must not affect the leaf, since the sibling is not one
  // of its ancestors.
  step(
      "a new sibling switched off", [&] { world.CreateObject("new", root)->SetActive(false); },
      true);
}

// A template made from a content file is loaded on its first look-up, once; one whose load
// fails is unknown from then on.
TEST(TemplateTest, LoadedTemplatesLoadOnceWhenFirstLookedUp) {
  World world;
  TemplateRegistry& templates = world.templates();
  int loads = 0;
  templates.RegisterLoader("Track", [&loads]() -> std::optional<TemplateRegistry::Entry> {
    ++loads;
    return TemplateRegistry::Entry{[](World& w) { return w.CreateObject("Track"); },
                                   {"path set", {1, 2, 0}}};
  });
  templates.RegisterLoader("Broken", [&loads]() -> std::optional<TemplateRegistry::Entry> {
    ++loads;
    return std::nullopt;
  });
  EXPECT_EQ(loads, 0);
  // The first look-up, and the one that runs the loader. The second `Info` and the `Instantiate`
  // below must reuse its result, so the count stays at 1.
  ASSERT_NE(templates.Info("Track"), nullptr);
  EXPECT_EQ(templates.Info("Track")->kind, "path set");
  EXPECT_NE(world.Instantiate("Track"), nullptr);
  EXPECT_EQ(loads, 1);
  // `Has` needs to know whether the template exists, so it runs the loader, which fails. `Find`
  // and `Names` must not try again, which leaves the total at 2: one load for each name.
  EXPECT_FALSE(templates.Has("Broken"));
  EXPECT_EQ(templates.Find("Broken"), nullptr);
  EXPECT_EQ(templates.Names(), std::vector<std::string>{"Track"});
  EXPECT_EQ(loads, 2);
}

// A notice that outlives its subscribers, as the class-wide ones do.
Event<int>& LongLivedNotice() {
  // Created on the first call and kept until the program ends, so every caller shares one event
  // that outlasts the worlds built here.
  static Event<int> notice;
  return notice;
}

struct Listener : Behaviour {
  std::vector<int> heard;
  void Start() override {
    // Passing the component ties the subscription to its lifetime, so no handle has to be stored.
    LongLivedNotice().Subscribe(*this, [this](int value) { heard.push_back(value); });
  }
};

TEST(Events, SubscribersThatAreGoneAreNeverCalled) {
  std::vector<std::string> heard;
  {
    const Subscription scoped = LongLivedNotice().Subscribe(
        [&](int value) { heard.push_back("scoped " + std::to_string(value)); });
    LongLivedNotice().Invoke(1);
  }
  LongLivedNotice().Invoke(2);  // the handle is gone, and its handler with it
  EXPECT_EQ(heard, std::vector<std::string>{"scoped 1"});

  World world;
  GameObject* obj = world.CreateObject("listener");
  auto* listener = obj->AddComponent<Listener>();
  // The listener subscribes in `Start`, so a step is needed before it can hear anything.
  world.Step();
  LongLivedNotice().Invoke(3);
  EXPECT_EQ(listener->heard, std::vector<int>{3});
  world.DestroyImmediate(obj);
  LongLivedNotice().Invoke(4);  // would reach freed memory if the object had stayed subscribed
}

TEST(Events, HandleMayOutliveItsEventAndLeaveDuringARaise) {
  Subscription survivor;
  {
    Event<> notice;
    survivor = notice.Subscribe([] {});
  }
  // Resetting a handle must cope with an event that was destroyed first, so the handle cannot
  // assume its event still exists.
  survivor.Reset();  // the event is gone: nothing to leave

  Event<> notice;
  int later = 0;
  Subscription second;
  // This handler runs first and takes the later one out in the middle of the raise, so the later
  // one must be skipped in that same raise. `second` is captured by reference and is filled in
  // only on the next line.
  const Subscription first = notice.Subscribe([&] { second.Reset(); });
  second = notice.Subscribe([&] { ++later; });
  notice.Invoke();
  notice.Invoke();
  EXPECT_EQ(later, 0);
}

// ---- class-wide instances ----------------------------------------------------------------------

namespace {

// A scene service reached through a non-component interface, the way the chain reaches the
// cannon.
struct Aimer {
  virtual ~Aimer() = default;
  static inline Instance<Aimer> instance;
};

// Registers under both its own type and the interface, so callers can reach it without knowing the
// component class.
struct SceneService : Behaviour, Aimer {
  static inline Instance<SceneService> instance;
  void Awake() override {
    instance = this;
    Aimer::instance = this;
  }
};

}  // namespace

TEST(Instances, LatestRegistrationWinsAndAGoneInstanceReadsAsNone) {
  World world;
  world.scenes().Register(
      0, "first", [](World& w) { w.CreateObject("Service")->AddComponent<SceneService>(); });
  world.LoadSceneNow(0);
  SceneService* first = SceneService::instance.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Aimer::instance.Get(), first);

  // A second service in the same scene takes over; the first going leaves it in place.
  auto* second = world.CreateObject("Second")->AddComponent<SceneService>();
  EXPECT_EQ(SceneService::instance.Get(), second);
  // The older service's departure must not clear the handle, which by now refers to the newer one.
  world.DestroyImmediate(first->gameObject());
  EXPECT_EQ(SceneService::instance.Get(), second);
  EXPECT_EQ(Aimer::instance.Get(), second);

  // The next scene's service replaces the old scene's, which is gone with its scene.
  world.LoadSceneNow(0);
  SceneService* next = SceneService::instance.Get();
  ASSERT_NE(next, nullptr);
  // The service from the scene is on an object named "Service", so the name tells it from the old
  // one. Comparing pointers would prove little, since a freed address can be used again.
  EXPECT_NE(next->gameObject()->name, "Second");
  EXPECT_EQ(Aimer::instance.Get(), next);

  // The interface handle takes the implementing component's lifetime.
  world.DestroyImmediate(next->gameObject());
  EXPECT_FALSE(SceneService::instance);
  EXPECT_FALSE(Aimer::instance);
}
