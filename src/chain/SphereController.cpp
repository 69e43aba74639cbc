/*
 * Feeds balls onto one path and keeps the books on them until the path is finished. A coroutine
 * begun in Start works through the attack list wave by wave; each ball it adds is linked,
 * subscribed to and registered through Spawn. Update moves the balls in list order and then
 * completes pending joins. When a ball goes, OnSphereDestroyed takes it off the same lists and
 * records how it left, and CheckFinished judges the path by that record once spawning is complete.
 * New balls are appended to spheres, so its back is the ball nearest the start, and both spacing
 * and linking rely on that.
 */
#include "chain/SphereController.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

#include "chain/GameState.h"
#include "chain/MonoUtils.h"
#include "chain/Paths.h"
#include "chain/SessionLinks.h"
#include "chain/Sphere.h"
#include "chain/Trace.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "shell/Sound.h"

namespace {

// Lets waypoints() return a reference even without a path; callers then see a size of zero.
const std::vector<Vec3> NO_WAYPOINTS;

// Weight of each colour step other than a repeat in the weighted colour draw.
constexpr int OTHER_COLOR_WEIGHT = 100;
// With two paths each path's entry slow-down is halved.
constexpr float TWO_PATH_SLOWDOWN_SCALE = 0.5f;
// A chain with this many balls or more gets the short entry slow-down.
constexpr std::size_t SHORT_SLOWDOWN_BALLS = 10;
// Spacing of the completion bonus points along the path, and their pace.
constexpr float BONUS_POINT_SPACING = 2.0f;
constexpr float BONUS_POINT_INTERVAL = 0.2f;
constexpr int BONUS_POINTS = 1000;
// The end-of-path warning is checked this long after the path starts, then at this pace.
constexpr float SMOKE_HOLE_FIRST_CHECK = 2;
constexpr float SMOKE_HOLE_CHECK_INTERVAL = 0.3f;

MonoUtils& Utils() {
  MonoUtils* utils = MonoUtils::instance.Get();
  assert(utils && "the play scene has no MonoUtils");
  return *utils;
}

// Null both when the template cannot be built and when it has no ball component. In the second
// case the useless object is destroyed at once so that it does not linger in the world. Callers
// must check the result.
Sphere* Copy(const std::string& templateName) {
  GameObject* obj = World::Current().Instantiate(templateName);
  if (!obj) {
    return nullptr;
  }
  Sphere* sphere = obj->GetComponent<Sphere>();
  if (!sphere) {
    Log::Error("template \"" + templateName + "\" has no ball");
    World::Current().DestroyImmediate(obj);
  }
  return sphere;
}

// The template at `i` of a list, or an empty name when the list is too short.
const std::string& At(const std::vector<std::string>& names, int i) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string NONE;
  return i >= 0 && i < int(names.size()) ? names[i] : NONE;
}

// Copies a marker template and sets it riding on the ball.
void AttachMarker(const std::string& templateName, Sphere& ball) {
  if (templateName.empty()) {
    return;
  }
  if (GameObject* marker = World::Current().Instantiate(templateName)) {
    if (auto* follower = marker->GetComponent<BoosterFollowerLink>()) {
      follower->Init(*ball.gameObject(), ball.ballBoosterType);
    }
  }
}

}  // namespace

// Looked up afresh on each call because SetUp replaces the path set. Don't keep the reference
// across a rebuild.
const std::vector<Vec3>& SphereController::waypoints() const {
  const Paths* paths = Paths::instance.Get();
  return paths && index < paths->Count() ? paths->waypoints[index] : NO_WAYPOINTS;
}

// Sorting by index makes the result independent of the order in which the world lists the
// controllers.
std::vector<SphereController*> SphereController::All() {
  std::vector<SphereController*> all = InWorld(World::Current());
  std::stable_sort(
      all.begin(), all.end(),
      [](const SphereController* a, const SphereController* b) { return a->index < b->index; });
  return all;
}

void SphereController::Awake() {
  currentTypes.clear();
  // A pause whose timed end went with the previous scene must not hold this session's chains,
  // nor a lost level's rush hurry them.
  isPausing = false;
  isRushing = false;
}

// SetUp must come first: it builds the path set that HasPath then inspects. When there is no
// usable path, the early return leaves the spawn routine and the smoke check unstarted.
void SphereController::Start() {
  SetUp();
  if (!HasPath()) {
    Log::Error("path set \"" + attacks.paths + "\" has no path " + std::to_string(index) +
               " with at least two way points; this path stays empty");
    enabled = false;
    return;
  }
  if (auto* shooter = BallShooterLink::instance.Get()) {
    shooter->SetUp(attacks);
  }
  spawner_ = world().StartRoutine(this, ScheduleSpawn());
  InvokeRepeating("IUpdateSmokeHole", SMOKE_HOLE_FIRST_CHECK, SMOKE_HOLE_CHECK_INTERVAL,
                  [this] { IUpdateSmokeHole(); });
}

void SphereController::Update() {
  // The count is read again each time: balls removed during the pass shift the rest.
  for (std::size_t i = 0; i < spheres.size(); ++i) {
    spheres[i]->MyUpdate();
  }
  while (!lateUpdateSpheres.empty()) {
    Sphere* sphere = lateUpdateSpheres.front();
    // Taken off the queue before the call, because a ball that goes during its late step makes
    // RemoveFromLists erase from this same queue. No reference into the list is held across the
    // call, and balls queued meanwhile are handled in this frame too.
    lateUpdateSpheres.erase(lateUpdateSpheres.begin());
    sphere->MyLateUpdate();
  }
}

void SphereController::SetUp() {
  defaultSpeed = attacks.speed;
  World& w = world();
  for (const char* tag : {"Quad", "Paths"}) {
    if (GameObject* old = w.FindWithTag(tag)) {
      // Destroyed immediately, so the old scenery and path set are gone before their replacements
      // are built.
      w.DestroyImmediate(old);
    }
  }
  // Each is built at its own authored position.
  if (!attacks.quad.empty()) {
    w.Instantiate(attacks.quad);
  }
  if (!attacks.paths.empty()) {
    w.Instantiate(attacks.paths);
  }
}

// Two way points make one segment, the least a ball can roll along. A missing path set fails here
// too, since its way point list is empty.
bool SphereController::HasPath() const {
  return waypoints().size() >= 2;
}

float SphereController::Now() const {
  return world().Time();
}

// Runs over many frames, so anything read before a co_await may have changed after it; the chain
// may even have emptied. Each wave passes its gates in order: delay, the second path's late start,
// pause, then room at the start. Only then are its balls fed in, from a random plan or from the
// written list.
Routine SphereController::ScheduleSpawn() {
  co_await Wait{0.5};
  Sound::PlayIfPresent(Sound::Others::StarLevel);
  SpawnTrace();
  co_await Wait{3};

  for (std::size_t w = 0; w < attacks.attacks.size(); ++w) {
    const Attack& wave = attacks.attacks[w];

    beginDelayTime = Now();
    // An empty path cuts the delay short. With a delay of 10 and no ball on the path, as normally
    // before the first wave, the loop ends after 0.2 + 1 = 1.2 seconds.
    while (Now() - beginDelayTime < wave.delay) {
      co_await Wait{0.2};
      if (spheres.empty()) {
        co_await Wait{1};
        break;
      }
    }
    if (index == 1 && w == 0) {
      // The second path starts a few whole seconds after the first.
      co_await Wait{double(Random::Range(4, 8))};
    }
    // Tested again after each wait because the pause may have been extended meanwhile.
    while (isPausing && Now() < endPausedTime) {
      co_await Wait{double(endPausedTime - Now())};
    }
    // A wave opens with a ball that has no leader, so it needs a gap: the last ball must be 4 *
    // 0.26 = 1.04 from the start, twice the spacing of linked balls.
    while (GameState::IsBackwarding() ||
           (!spheres.empty() && DistanceToLast() < Sphere::FREE_SLOT)) {
      co_await Wait{1};
    }

    if (wave.listBalls.empty()) {
      RandomWave random = PlanRandomWave(wave);
      // The head enters before the countdown. With remaining = 5 the wave is this head, four balls
      // for n = 5 down to 2, and a pusher at n = 1: five balls and their pusher.
      Spawn(true, std::nullopt);
      endSlowDownTime = Now() + GetSlowDownTime();
      co_await NextFrame{};
      while (random.remaining > 0) {
        StepRandomWave(random);
        co_await NextFrame{};
      }
      continue;
    }

    bool first = true;
    const std::vector<std::string_view> tokens = Const::SplitListBalls(wave.listBalls);
    for (std::string_view text : tokens) {
      // Records are checked when loaded; a token that still fails reads as a random colour.
      const WaveToken token = Const::ParseToken(text, nullptr).value_or(WaveToken{});
      std::optional<SphereType> type = token.type;
      if (token.uniformColor) {
        // Equal odds for each ordinary colour. A token with no type stays empty instead and goes
        // through the weighted draw, which favours or limits repeats.
        type = static_cast<SphereType>(Random::Range(0, NUM_ORDINARY_COLORS));
      }
      Sphere* spawned = nullptr;
      if (first) {
        spawned = Spawn(true, type);
        endSlowDownTime = Now() + GetSlowDownTime();
        first = false;
      } else {
        // Retried each frame until there is room. A failed template copy also counts as done,
        // leaving spawned null, so a bad template costs one ball and does not stall the wave.
        while (!TrySpawnListed(type, spawned)) {
          co_await NextFrame{};
        }
      }
      if (spawned) {
        // Before the ball starts, so it builds its covers.
        spawned->iceLayer = token.iceLayer;
        spawned->protectLayer = token.protectLayer;
      }
    }
    if (!spheres.empty()) {
      // Linked behind the last ball to close the wave; with the chain already gone there would be
      // nothing to push.
      Spawn(false, SphereType::Pusher);
    }
  }
  // Must be set before CheckFinished, which returns early without it.
  completeSpawning = true;
  // The last balls may have gone already (a bomb on a short last wave, or a group exploding
  // in the frame before this one).
  CheckFinished();
  RollOnLastSegment();
}

void SphereController::SpawnTrace() {
  // Entry 0 serves a single path, entry 1 a pair. The marker is not added to spheres here, so it
  // takes no part in the spacing or finish checks.
  const std::string& name = At(Utils().trace, attacks.numPaths - 1);
  if (name.empty()) {
    return;
  }
  if (Sphere* trace = Copy(name)) {
    trace->gameObject()->SetParent(gameObject(), false);
    trace->Init(this);
  }
}

// Decides in advance which countdown numbers become special balls. Candidates start at 2 because 1
// is the pusher's turn. The three draws share one pool, so no number gets two kinds: if remaining
// is 6 and hidden takes 4, black draws from 2, 3, 5 and 6. When the pool runs short, the later
// kinds go without.
SphereController::RandomWave SphereController::PlanRandomWave(const Attack& wave) {
  lastSphere = Random::Range(0, Utils().NumColors());
  RandomWave plan;
  plan.remaining = Random::Range(wave.ballFrom, wave.ballTo + 1);
  std::vector<int> candidates;
  for (int n = 2; n <= plan.remaining; ++n) {
    candidates.push_back(n);
  }
  plan.hidden = GetRandomValues(candidates, wave.numHidden);
  plan.black = GetRandomValues(candidates, wave.numBlack);
  plan.convat = GetRandomValues(candidates, wave.Convat);
  return plan;
}

// Adds at most one ball per call, and the count falls only when a turn is used. By the distance d
// of the last ball: under 0.52 it waits, from 0.52 the new ball links to the last one, and from
// 1.04 it starts a new segment. The pusher is the exception and links at any d from 0.52 up. A
// turn spent on a new segment head gives a weighted colour even if its number was planned as
// special.
void SphereController::StepRandomWave(RandomWave& wave) {
  int& n = wave.remaining;
  auto contains = [&n](const std::vector<int>& numbers) {
    return std::find(numbers.begin(), numbers.end(), n) != numbers.end();
  };
  if (spheres.empty()) {
    // The chain is gone: a new leader, but no pusher for nothing.
    if (n != 1) {
      Spawn(true, std::nullopt);
    }
    // On the last turn this ends the wave without spawning anything.
    --n;
  } else if (const float d = DistanceToLast(); d >= Sphere::FREE_SLOT && n != 1) {
    Spawn(true, std::nullopt);
    --n;
  } else if (d < Sphere::SPACING) {
    // No room yet.
  } else if (n == 1) {
    Spawn(false, SphereType::Pusher);
    --n;
  } else {
    std::optional<SphereType> type;
    if (contains(wave.hidden)) {
      type = SphereType::Hidden;
    } else if (contains(wave.black)) {
      type = SphereType::Black;
    } else if (contains(wave.convat)) {
      type = SphereType::Convat;
    }
    Spawn(false, type);
    --n;
  }
}

// Uses the same distances as StepRandomWave, but a new head keeps its listed type. False means
// there is no room yet, and spawned is then left untouched.
bool SphereController::TrySpawnListed(std::optional<SphereType> type, Sphere*& spawned) {
  if (spheres.empty() || DistanceToLast() >= Sphere::FREE_SLOT) {
    spawned = Spawn(true, type);
    return true;
  }
  if (DistanceToLast() < Sphere::SPACING) {
    return false;
  }
  spawned = Spawn(false, type);
  return true;
}

Sphere* SphereController::Spawn(bool isLeader, std::optional<SphereType> type) {
  // An empty type goes to the weighted draw here, not to the empty case of the other Spawn, which
  // picks evenly among the colours on the board.
  Sphere* ball = type ? Spawn(*type) : SpawnRandom();
  if (!ball) {
    return nullptr;
  }
  ball->gameObject()->SetParent(gameObject(), false);
  ball->Init(this);
  if (!isLeader && !spheres.empty()) {
    // Must precede the push_back below, after which back() would be the ball itself.
    ball->SetLeader(spheres.back());
  }
  ++ballSpawned;

  MonoUtils& utils = Utils();
  // The quota opens in steps. With a minimum of 10, the first booster may come from ball 10 and
  // the second from ball 20. If the first only came with ball 23, ball 24 may already carry the
  // second. ballSpawned counts every kind, pushers included, and the chance is drawn only once the
  // other conditions hold.
  if (ballSpawned >= attacks.minBallBetween2Booster * (boosterCounter + 1) &&
      boosterCounter < attacks.numberBoosterMax && Random::Value() <= attacks.chanceSpawnBooster) {
    ++boosterCounter;
    ball->isBallHasBooster = true;
    ball->ballBoosterType = GetRandomEnum<BallBoosterType>();
    AttachMarker(utils.boosterFollower, *ball);
  }
  if (ballSpawned >= attacks.minBallBetween2ColorBall * (changeColorBallCounter + 1) &&
      changeColorBallCounter < attacks.numberChangeColorBallMax &&
      Random::Value() <= attacks.chanceSpawnChangeColorBall) {
    ++changeColorBallCounter;
    ball->AutoChangeColor(attacks.changeColorRate);
    AttachMarker(utils.changeColorFX, *ball);
  }

  ball->onDestroyed.Subscribe(*this, [this](Sphere* gone) { OnSphereDestroyed(gone); });
  ball->status = SphereStatus::Moving;
  spheres.push_back(ball);

  if (type == SphereType::Pusher) {
    listPushers.push_back(ball);
  } else if (IsOrdinaryColor(ball->type)) {
    Add2ListTypes(ball->type);
  } else if (type == SphereType::Hidden) {
    // Counted under the colour it hides, the same entry RemoveFromLists later lowers.
    Add2ListTypes(ball->hiddenType);
  }
  return ball;
}

// Picks the template for a kind. Null when the copy fails, so callers must check.
Sphere* SphereController::Spawn(std::optional<SphereType> type) {
  MonoUtils& utils = Utils();
  const int colors = utils.NumColors();
  if (!type) {
    // Each listed colour has equal odds whatever its count: three balls of one colour and one of
    // another still give one in two.
    const int color = currentTypes.empty()
                          ? Random::Range(0, colors)
                          : int(currentTypes[Random::Range(0, int(currentTypes.size()))].type);
    return Copy(At(utils.spheres, color));
  }
  switch (*type) {
    case SphereType::Pusher:
      return Copy(utils.pusher);
    case SphereType::MultiColor:
      return Copy(utils.multiColor);
    case SphereType::Bomb:
      return Copy(utils.bomb);
    case SphereType::Black:
      return Copy(utils.black);
    case SphereType::Convat:
      return Copy(utils.convat);
    case SphereType::Color: {
      const int c = Random::Range(0, colors);
      Sphere* ball = Copy(At(utils.sphereColors, c));
      if (ball) {
        // Kept because the colour otherwise shows only in which template was chosen.
        ball->colorIndex = c;
      }
      return ball;
    }
    case SphereType::Hidden: {
      Sphere* ball = Copy(utils.hidden);
      if (ball) {
        // Advances the same colour walk as visible balls, so hidden ones count toward the limit on
        // repeats.
        ball->hiddenType = static_cast<SphereType>(GetNormalRandom());
      }
      return ball;
    }
    case SphereType::Trace:
    case SphereType::WillExplode:
      assert(false && "no ball is spawned of this kind");
      return nullptr;
    default:
      // An ordinary colour's enum value doubles as its index in the template list.
      return Copy(At(utils.spheres, int(*type)));
  }
}

Sphere* SphereController::SpawnRandom() {
  return Copy(At(Utils().spheres, GetNormalRandom()));
}

// Walks from the last colour by a weighted step r, where 0 repeats it. Say sameBallCoef is 200 and
// there are five colours: the sum is 600, so a repeat has one chance in three. A draw of x = 250
// passes the first weight, leaving 50, which falls under the next 100, so r = 1 and colour 3
// becomes 4.
int SphereController::GetNormalRandom() {
  const int colors = Utils().NumColors();
  const std::array<int, NUM_ORDINARY_COLORS> weights = {attacks.sameBallCoef, OTHER_COLOR_WEIGHT,
                                                        OTHER_COLOR_WEIGHT, OTHER_COLOR_WEIGHT,
                                                        OTHER_COLOR_WEIGHT};
  double sum = 0;
  for (int w : weights) {
    sum += w;
  }
  double x = World::Current().random.Unit() * sum;
  // Starts at the last step, so a rounding leftover that passes all the weights still gives a
  // valid one.
  int r = NUM_ORDINARY_COLORS - 1;
  for (int i = 0; i < NUM_ORDINARY_COLORS; ++i) {
    if (x < weights[i]) {
      r = i;
      break;
    }
    x -= weights[i];
  }

  // Length of the current run, this ball included. A repeat that would exceed maxSameBalls is
  // replaced by a step from 1 to colors - 1, which cannot land on the same colour.
  sameSpheres = r == 0 ? sameSpheres + 1 : 1;
  if (sameSpheres > attacks.maxSameBalls) {
    sameSpheres = 1;
    r = Random::Range(1, colors);
  }
  lastSphere = (lastSphere + r) % colors;
  return lastSphere;
}

// Draws without replacement and removes the drawn values from the caller's list, which lets
// successive calls share one pool. Returns fewer than num when the pool runs out.
std::vector<int> SphereController::GetRandomValues(std::vector<int>& arr, int num) {
  std::vector<int> drawn;
  while (int(drawn.size()) < num && !arr.empty()) {
    const int i = Random::Range(0, int(arr.size()));
    drawn.push_back(arr[i]);
    arr.erase(arr.begin() + i);
  }
  return drawn;
}

void SphereController::Add2ListTypes(SphereType type) {
  auto it = std::find_if(currentTypes.begin(), currentTypes.end(),
                         [type](const SphereTypeCount& e) { return e.type == type; });
  if (it == currentTypes.end()) {
    currentTypes.push_back({type, 0});
    it = currentTypes.end() - 1;
  }
  ++it->number;
}

// A type without an entry is ignored. An entry that reaches zero is erased, so the even draw in
// Spawn offers only colours still counted.
void SphereController::RemoveFromListTypes(SphereType type) {
  auto it = std::find_if(currentTypes.begin(), currentTypes.end(),
                         [type](const SphereTypeCount& e) { return e.type == type; });
  if (it != currentTypes.end() && --it->number <= 0) {
    currentTypes.erase(it);
  }
}

void SphereController::ChangeSphereType(Sphere& sphere, SphereType newType) {
  if (sphere.IsLeaving()) {
    // Off the board: it keeps its last colour, and the registry counts only the board's balls.
    return;
  }
  // Done before the type is overwritten, since the entry is found by the old one. Kinds that have
  // no entry pass through harmlessly.
  RemoveFromListTypes(sphere.type == SphereType::Hidden ? sphere.hiddenType : sphere.type);
  // A pusher or multicolour ball that takes a colour is listed as one no more.
  if (SphereController* path = sphere.controller.Get(); path && newType != sphere.type) {
    std::erase(path->listPushers, &sphere);
    std::erase(path->listMultiColors, &sphere);
  }
  sphere.type = newType;
  if (IsOrdinaryColor(newType)) {
    Add2ListTypes(newType);
  }
}

// Undoes the registration made in Spawn, going by the ball's present type, so a type must be
// changed through ChangeSphereType for the counts to match. Clearing the late queue keeps Update
// from calling a ball that has gone.
void SphereController::RemoveFromLists(Sphere* sphere) {
  std::erase(spheres, sphere);
  std::erase(lateUpdateSpheres, sphere);
  if (IsOrdinaryColor(sphere->type)) {
    RemoveFromListTypes(sphere->type);
  } else if (sphere->type == SphereType::Pusher) {
    std::erase(listPushers, sphere);
  } else if (sphere->type == SphereType::MultiColor) {
    std::erase(listMultiColors, sphere);
  } else if (sphere->type == SphereType::Hidden) {
    RemoveFromListTypes(sphere->hiddenType);
  }
}

void SphereController::OnSphereDestroyed(Sphere* sphere) {
  RemoveFromLists(sphere);
  // No shot of the cannon's colours can take a pusher or a black ball: when play has taken
  // the rest, they roll into the hole by themselves, and that does not drain the path.
  const bool decides = sphere->type != SphereType::Pusher && sphere->type != SphereType::Black;
  // A pusher or black ball inherits the verdict of the departure before it. If the last coloured
  // ball was shot and its pusher then rolls into the hole, the result stays false and the path
  // counts as cleared. With no earlier departure it is false too.
  const bool intoHole =
      decides ? sphere->isFallingHole : lastDeparture_ && lastDeparture_->intoHole;
  // The position is copied now because the ball's object is on its way out; the bonus points later
  // start from here.
  lastDeparture_ = Departure{sphere->gameObject()->Position(), sphere->pathIndex, intoHole};
  CheckFinished();
}

// Called both on each departure and at the end of spawning, since either may come last.
void SphereController::CheckFinished() {
  // A path that never had a ball has no last ball to judge by.
  if (!completeSpawning || !spheres.empty() || !lastDeparture_) {
    return;
  }
  if (lastDeparture_->intoHole) {
    onPathDrained.Invoke(index);
    return;
  }
  const float celebrationEnd =
      GiveComplimentOnComplete(lastDeparture_->position, lastDeparture_->pathIndex);
  onPathCleared.Invoke(index, celebrationEnd);
}

// Takes a ball off the books without recording a departure or checking for the finish. The
// membership test keeps a ball already removed from lowering its colour count twice.
void SphereController::Forget(Sphere* sphere) {
  if (std::find(spheres.begin(), spheres.end(), sphere) != spheres.end()) {
    RemoveFromLists(sphere);
  }
}

// A straight line from way point 0, which equals the path length only while the last ball is on
// the first segment. The list must not be empty.
float SphereController::DistanceToLast() const {
  assert(!spheres.empty());
  return Distance(waypoints()[0], spheres.back()->gameObject()->Position());
}

// Callers spawn the new head first, so it is counted. One path with 9 balls gives 7 seconds; two
// paths with 10 give 0.5 * 5 = 2.5.
float SphereController::GetSlowDownTime() const {
  const float scale = attacks.numPaths == 1 ? 1.0f : TWO_PATH_SLOWDOWN_SCALE;
  return scale * (spheres.size() < SHORT_SLOWDOWN_BALLS ? Sphere::SLOWDOWN_TIME_LONG
                                                        : Sphere::SLOWDOWN_TIME_SHORT);
}

// Lays bonus points from where the last ball left to the path's end and returns when the show is
// over. With 5 units of path left, the points lie 0, 2 and 4 units on; three points give 1 + 0.2 *
// 3 = 1.6 seconds, one second after the last is due.
float SphereController::GiveComplimentOnComplete(const Vec3& lastPosition, int lastPathIndex) {
  std::vector<Vec3> points{lastPosition};
  int at = lastPathIndex;
  // Each point is measured from the one before, so the walk moves on even where one segment
  // between way points is longer than the spacing.
  while (const std::optional<Vec3> q = GetPosition(points.back(), at, 1, BONUS_POINT_SPACING, at)) {
    points.push_back(*q);
  }
  // Computed before the list is moved into the routine, which would leave its size unreliable.
  const float end = Now() + 1 + BONUS_POINT_INTERVAL * float(points.size());
  world().StartRoutine(this, ComplimentRoutine(std::move(points)));
  return end;
}

// Takes the points by value: the coroutine outlives its caller and must own them.
Routine SphereController::ComplimentRoutine(std::vector<Vec3> points) {
  for (const Vec3& point : points) {
    co_await Wait{BONUS_POINT_INTERVAL};
    onBonusPoint.Invoke(point, BONUS_POINTS);
  }
}

// Adds up lengths from the marker, then steps back by the overshoot. pathMarker is the way point
// at or behind the marker. With way points at x = 0, 3 and 10 and a marker at 4 (index 1), going
// back 2 sums 1, then 1 + 3 = 4; the overshoot of 2 puts the point at x = 2, index 0. A side other
// than -1 goes toward the end. On false the outputs are unchanged.
bool SphereController::FindPosition(const Vec3& marker, int pathMarker, int side, float distance,
                                    Vec3& point, int& pathIndex) const {
  const Paths* paths = Paths::instance.Get();
  if (!paths || index >= paths->Count()) {
    return false;
  }
  const std::vector<Vec3>& w = paths->waypoints[index];
  const std::vector<float>& length = paths->segmentLengths[index];
  const std::vector<Vec3>& dir = paths->segmentDirections[index];
  const int count = int(w.size());

  if (side == -1) {
    if (pathMarker < 0) {
      return false;
    }
    // A marker in the end hole measures from the last segment.
    pathMarker = std::min(pathMarker, count - 2);
    float acc = 0;
    for (int k = pathMarker; k >= 0; --k) {
      // The first piece is only the part from the marker back to its way point; the later ones are
      // whole segments.
      acc += k == pathMarker ? Distance(w[k], marker) : length[k];
      if (acc >= distance) {
        pathIndex = k;
        point = w[k] + dir[k] * (acc - distance);
        return true;
      }
    }
    return false;
  }

  pathMarker = std::max(pathMarker, -1);
  float acc = 0;
  for (int k = pathMarker + 1; k < count; ++k) {
    acc += k == pathMarker + 1 ? Distance(w[k], marker) : length[k - 1];
    if (acc >= distance) {
      pathIndex = k - 1;
      // Measured back from the segment's far end: from x = 2, going 3 forward sums 1, then 8, so
      // the point is 10 - 5 = 5, index 1.
      point = w[k] - dir[k - 1] * (acc - distance);
      return true;
    }
  }
  return false;
}

// Unlike FindPosition, this requires a loaded path and has no way to report its absence.
float SphereController::LengthBetween(int from, int to) const {
  const Paths* paths = Paths::instance.Get();
  assert(paths && index < paths->Count());
  return paths->LengthBetween(index, from, to);
}
