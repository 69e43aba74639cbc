#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "chain/Attacks.h"
#include "chain/Const.h"
#include "chain/SphereKinds.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Roster.h"
#include "engine/Routine.h"

class Sphere;

// One entry of the colour registry: how many balls of an ordinary colour are on the board.
struct SphereTypeCount {
  SphereType type = SphereType::Sphere1;
  int number = 0;
};

// Number of values of an enumeration drawn by GetRandomEnum.
template <class T>
inline constexpr int ENUM_VALUE_COUNT = 0;
template <>
inline constexpr int ENUM_VALUE_COUNT<BallBoosterType> = NUM_BALL_BOOSTER_TYPES;

// The controller of one path: builds nothing itself (Paths holds the way points) but sets up
// the board, spawns the level's waves at the start of its path, keeps the ordered list of its
// balls and moves them every frame, and keeps the class-wide registry of colours on the board.
class SphereController : public Behaviour, public Roster<SphereController> {
 public:
  // What a group of `balls` balls scores when it explodes.
  static constexpr int GroupScore(int balls) { return 13 * balls * (balls + 1); }

  // ---- per path -----------------------------------------------------------------------------
  // The balls on this path in path order: element 0 is nearest the end hole.
  std::vector<Sphere*> spheres;
  int index = 0;  // path number; selects this path's way points
  // Engine time at which the entry slow-down of the current wave ends.
  float endSlowDownTime = 0;
  int levelsound = 0;
  Ref<GameObject> smokeHole;  // the end-of-path warning while it shows
  std::vector<Sphere*> listPushers;
  std::vector<Sphere*> listMultiColors;
  float defaultSpeed = 0;
  bool completeSpawning = false;
  // Balls that finished joining during this frame's movement.
  std::vector<Sphere*> lateUpdateSpheres;
  int boosterCounter = 0;
  int changeColorBallCounter = 0;
  int ballSpawned = 0;
  // Engine time at which this path's current wave became current (its wave delay runs from
  // here; each path keeps its own, so the second path keeps its stagger).
  float beginDelayTime = 0;

  // ---- shared by all paths ------------------------------------------------------------------
  static inline int lastSphere = 0;   // colour index of the last weighted draw
  static inline int sameSpheres = 0;  // run length of equal weighted draws
  static inline std::vector<SphereTypeCount> currentTypes;
  static inline Attacks attacks;
  static inline float endPausedTime = 0;
  static inline float endBackwardingTime = 0;
  static inline bool isPausing = false;
  // A lost level's chains rushing into the hole, since this engine time.
  static inline bool isRushing = false;
  static inline float beginRushTime = 0;

  // ---- what happened, for the play session (raised by every path) -------------------------
  // A group exploded: its balls front first, still on the board. The session turns it into
  // effects, compliments and items in its own order.
  static inline Event<const std::vector<Sphere*>&> onGroupExploded;
  // A path spawned all its waves and play took its last ball: the path is cleared; its
  // completion bonus runs until `celebrationEnd` (engine time).
  static inline Event<int /*pathIndex*/, float /*celebrationEnd*/> onPathCleared;
  // A path spawned all its waves and the hole took its last balls: it can never be cleared.
  static inline Event<int /*pathIndex*/> onPathDrained;
  // One point of a cleared path's completion bonus, shown at `position`.
  static inline Event<const Vec3& /*position*/, int /*points*/> onBonusPoint;

  // This path's way points (empty when the path set lacks this path).
  const std::vector<Vec3>& waypoints() const;
  // The live path controllers of the scene, by index.
  static std::vector<SphereController*> All();

  void Awake() override;
  void Start() override;
  // Moves every ball of the path in list order, then finishes this frame's joins.
  void Update() override;

  // Replaces the board and the path set with the level's own.
  void SetUp();
  // The wave spawner, started once when the controller starts.
  Routine ScheduleSpawn();

  // Creates a ball of `type` (a random colour when none) at the start of the path and lists
  // it; a non-leader follows the last ball. Null when its template is missing.
  Sphere* Spawn(bool isLeader, std::optional<SphereType> type);
  // Creates a ball of a kind without placing it (none: a colour on the board).
  static Sphere* Spawn(std::optional<SphereType> type);
  static Sphere* SpawnRandom();
  // The weighted colour draw: an offset from the previous colour, repeats limited.
  static int GetNormalRandom();
  // Draws up to `num` values of `arr` without repetition; drawn values leave `arr`.
  static std::vector<int> GetRandomValues(std::vector<int>& arr, int num);
  template <class T>
  static T GetRandomEnum() {
    static_assert(ENUM_VALUE_COUNT<T> > 0, "GetRandomEnum needs the value count of T");
    return static_cast<T>(Random::Range(0, ENUM_VALUE_COUNT<T>));
  }

  static void Add2ListTypes(SphereType type);
  static void RemoveFromListTypes(SphereType type);
  static void ChangeSphereType(Sphere& sphere, SphereType newType);

  // A ball of this path is gone.
  void OnSphereDestroyed(Sphere* sphere);
  // A path whose every wave has come and whose last ball has gone is finished: drained when
  // the hole took the latest ball other than a pusher or a black ball, cleared (with its
  // bonus) otherwise. Called wherever the path can become empty or finish spawning.
  void CheckFinished();
  // A ball's object went without MyDestroy (the scene ended, or it was removed by hand):
  // drops it from every list so nothing points at it.
  void Forget(Sphere* sphere);
  // Straight-line distance from way point 0 to the last ball. Needs a ball.
  float DistanceToLast() const;
  float GetSlowDownTime() const;
  // The bonus points shown along the rest of the path from where its last ball went; returns
  // the engine time at which the last of them has shown.
  float GiveComplimentOnComplete(const Vec3& lastPosition, int lastPathIndex);

  // ---- impact and matching ------------------------------------------------------------------
  // Lists a ball that joins this path at `at` (registry and multicolour list included).
  void Insert(Sphere* sphere, int at);
  // A bomb shot landed on `sphere`: the balls around it are marked and blow up on the next tick.
  void OnBombTouchSphere(Sphere* sphere);
  // The match check at `sphere`: a run of at least `minForExploding` explodes, pushers left at
  // the front go, and every gap is closed or left to close.
  void OnListSpheresChanged(Sphere* sphere, int minForExploding);
  // Decides for every gap: roll the segment ahead back (matching ends) or stop it.
  void ArrangeSpheres(bool isExploding);
  // Rolls the segment whose tail is `sphere` back, 0.3 s after it stopped when exploding.
  void Reverse(Sphere* sphere, bool isExploding);
  void DoReverse(Sphere* sphere);
  // A roll-back whose segment reached the start of the path with nothing behind it.
  void EndRollBackAtStart(Sphere& head);
  // Stops the segment whose tail is `sphere` until the segment behind reaches it.
  void Stop(Sphere* sphere);
  // Once every wave has come, no ball will push a stopped last segment on: it rolls on by
  // itself at the path's speed (otherwise the level could neither be won nor lost).
  void RollOnLastSegment();
  // Neighbours of an explosion: a hidden ball shows its colour, an iced one cracks.
  void RevealHiddenSphere(Sphere* sphere);
  void BreakIceSphere(Sphere* sphere);

  // ---- chain-wide effects -------------------------------------------------------------------
  // Holds every chain rolling at its path's speed for a while.
  static void Pause();
  // Rolls every chain back for a while; cancels a pause. The video reward rolls longer and
  // leaves a pause running.
  static void Backward();
  static void BackwardAds();
  // Ends the backward roll of this path's heads.
  void EndBackwarding();
  // The end of a lost level: no more balls come, nothing holds the chains, and every segment
  // rolling toward the hole goes faster and faster, up to RUSH_SPEED on top of its own speed.
  static void RushIntoHole();
  // What a head rolling toward the hole adds to its speed now (0 unless rushing).
  static float RushBoost();
  // Whether any path still holds a chain ball (the path-trace marker does not count).
  static bool AnyChainBall();
  static constexpr float RUSH_SPEED = 20;
  static constexpr float RUSH_RAMP_SECONDS = 0.6f;
  // Shows the warning at the end hole while the front ball is near it.
  void IUpdateSmokeHole();

  // The point `distance` along the path from `marker`, which lies between way points
  // pathMarker and pathMarker + 1: toward the start for side −1, toward the end otherwise.
  // Sets `pathIndex` to the way point at or behind the point; none when the path ends first.
  std::optional<Vec3> GetPosition(const Vec3& marker, int pathMarker, int side, float distance,
                                  int& pathIndex) const {
    Vec3 point;
    return FindPosition(marker, pathMarker, side, distance, point, pathIndex)
               ? std::optional<Vec3>(point)
               : std::nullopt;
  }
  // The same, into `point`; false (both left as they were) when the path ends first. Every
  // ball takes this step each frame: a flag and a point in registers cost far less than an
  // optional point handed back through memory.
  bool FindPosition(const Vec3& marker, int pathMarker, int side, float distance, Vec3& point,
                    int& pathIndex) const;
  // Sum of the segment lengths between two way points (from ≤ to).
  float LengthBetween(int from, int to) const;

 private:
  // Where the latest ball left the path, and whether the hole took the latest ball other than
  // a pusher or a black ball.
  struct Departure {
    Vec3 position;
    int pathIndex = 0;
    bool intoHole = false;
  };

  // A random wave in progress: balls still to come (the last is the closing pusher) and the
  // numbers of those that are special.
  struct RandomWave {
    int remaining = 0;
    std::vector<int> hidden, black, convat;
  };

  bool HasPath() const;
  void SpawnTrace();
  // Draws the wave's size and its special balls; sets the class-wide previous colour.
  static RandomWave PlanRandomWave(const Attack& wave);
  // One frame of a random wave: spawns its next ball when there is room.
  void StepRandomWave(RandomWave& wave);
  // Spawns the ball of a listed token when there is room; false to try next frame.
  bool TrySpawnListed(std::optional<SphereType> type, Sphere*& spawned);
  Routine ComplimentRoutine(std::vector<Vec3> points);
  // Explodes a matched group and tells the session.
  void ExplodeGroup(const std::vector<Sphere*>& group);
  static void StartBackward(float duration);
  void RemoveFromLists(Sphere* sphere);
  float Now() const;

  std::optional<Departure> lastDeparture_;
  std::uint64_t spawner_ = 0;  // the wave spawner's task
};
