#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chain/Attacks.h"
#include "engine/Instance.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/BaseController.h"

class Compliment;
class CProgress;
class Sphere;
class SphereController;
class World;

// The rows of the boss table: which record field made a boss.
enum class BossSlot : std::int32_t {
  BlockChar,  // newBlockChar
  NewBoss,    // the configurable boss, newBoss
  Boss1,
  Boss1plus,
  Boss2,
  Boss3,
  Boss4,
  Boss5,
  Boss6,
  Boss7,
  Boss8,
  Boss10,
};

// The play scene's controller: starts the level (record, path controllers, bosses, music,
// hints), turns every explosion into effects, compliments and items, and decides the end of
// the level: won when every path is cleared or a boss is beaten, lost when too many balls
// rolled into the hole or when the hole took the last ball of a path. It stores the stars and
// unlocks the next level on a win. It hears what happens on the chains through their events.
class MainController : public BaseController {
 public:
  enum class Status : std::int32_t { Playing = 0, Completed = 1 };

  // The fifth ball in the hole brings the second-chance offer; the eighth, once the grace
  // period after it has run out, ends the level.
  static constexpr int OFFER_FALLEN_BALLS = 5;
  static constexpr int LOSING_FALLEN_BALLS = 8;
  static constexpr float GRACE_SECONDS = 2;
  static constexpr float BOSS_WIN_DELAY = 1.5f;
  // Longest a lost level's chains rush into the hole before the window shows, whatever is
  // still on the board.
  static constexpr float RUSH_LIMIT = 4;
  static constexpr float MUSIC_DELAY = 1;
  // Delayed bosses follow the boss-level intro after this long.
  static constexpr float BOSS_DELAY = 4.3f;
  static constexpr int BIG_EXPLOSION_BALLS = 4;
  static constexpr float BIG_EXPLOSION_SECONDS = 3;
  static constexpr float MISSILE_SPEED = 8;
  static constexpr float BACKWARD_DELAY = 1;
  static constexpr int BOSS_HINT_LEVEL = 40;
  // The play tracks each world draws its music from, one uniformly: the first world plays
  // Main1 twice as often as Main3, and each later world leans on a track of its own. Worlds
  // past the last share its choice.
  using WorldTracks = std::array<Music::Type, 3>;
  static constexpr std::array<WorldTracks, 8> WORLD_TRACKS{{
      {Music::Type::Main1, Music::Type::Main1, Music::Type::Main3},
      {Music::Type::Main2, Music::Type::Main2, Music::Type::Main1},
      {Music::Type::Main3, Music::Type::Main3, Music::Type::Main2},
      {Music::Type::Main1, Music::Type::Main2, Music::Type::Main2},
      {Music::Type::Main2, Music::Type::Main3, Music::Type::Main3},
      {Music::Type::Main3, Music::Type::Main1, Music::Type::Main1},
      {Music::Type::Main1, Music::Type::Main3, Music::Type::Main3},
      {Music::Type::Main1, Music::Type::Main2, Music::Type::Main3},
  }};
  static const WorldTracks& TracksOf(int level);

  static inline Instance<MainController> instance;

  // ---- settings ----------------------------------------------------------------------------
  // Parent of the path controllers' objects; made at start when not set.
  Ref<GameObject> sphereControllersObject;
  Ref<CProgress> progress;
  Ref<Compliment> compliment;

  // ---- state -------------------------------------------------------------------------------
  // Paths of the level being played.
  int numPaths = 0;
  // Engine time until which the end-of-level celebration runs.
  float completeTime = 0;
  // Engine time at which the last bonus points under way reach the score counter.
  float bonusLandTime = 0;
  // A boss's second form has appeared (kept by the bosses).
  bool isSpawnedBossBienHinh = false;
  std::vector<Ref<SphereController>> sphereControllers;
  // The level counts as won when it completes.
  bool isWin = false;
  float lastShootTime = -1;
  // Time of the latest explosion.
  float lastSuccessShootTime = -2;
  Status status = Status::Playing;
  // The level record; the path controllers share a copy of it.
  Attacks attacks;
  int numCompletePaths = 0;
  int numBallFallHoles = 0;
  // 1 once the grace period after the second-chance offer has run out.
  int overnomore = 0;
  // The level is lost: its chains rush into the hole, then the window shows.
  bool losing = false;
  // Consecutive shots with an explosion.
  int numContinuousExplode = 0;
  // Pick-up items created so far and the time of the latest.
  int numItems = 0;
  float lastItemTime = 0;
  int level = 0;
  // The configurable boss, followed by boss effects and rockets.
  Ref<GameObject> bossTarget;
  // The latest missile flying to the second boss kind.
  Ref<GameObject> missile;

  // Set before the scene's first frame to play a given level or record instead of the stored
  // current level (command line, tests).
  std::optional<int> levelToPlay;
  std::optional<Attacks> recordToPlay;
  // Why the level could not start; empty while all is well.
  std::string loadError;

  MainController();

  // Registers the instance and listens to the chains.
  void Awake() override;
  void Start() override;
  // The back key pauses the game while it is played and no dialog is open.
  void Update() override;
  bool OnMessage(std::string_view name) override;

  // A path has been cleared; the level is won once every path is.
  void OnCompletePath(int pathIndex);
  // The level can no longer be won: it is lost at once, unless a win is already pending.
  void OnDrainedPath(int pathIndex);
  // completeTime = the later of it and `time`.
  void SetCompleteTime(float time);
  // A boss has been beaten: the level is won 1.5 s later.
  void OnWin();
  // A ball rolled into an end hole.
  void IncreaseFallingHole();
  // The second-chance offer.
  void OnPreComplete();
  // Ends the level once: a lost level's chains rush into the hole first, and bonus points
  // still flying to the counter land; then the complete dialog, and on a win the stars and the
  // next level.
  void OnComplete();

  // The level is under way: neither starting nor won or lost.
  bool IsPlaying() const { return status == Status::Playing && !losing; }
  // A ball has left the cannon (combo bookkeeping).
  void OnCannonShoot();
  void BreakContinuousExplode() { numContinuousExplode = 0; }

  // After every explosion, in this order, with the exploded group front first.
  void OnGroupExploded(const std::vector<Sphere*>& explodedBalls);
  // The big burst for four balls or more.
  void BigExplode(const std::vector<Sphere*>& explodedBalls);
  // The missile to the second boss kind when the whole group has its colour.
  void HitBoss2(const std::vector<Sphere*>& explodedBalls);
  // Combo and group-size compliments with their bonus points.
  void GiveCompliment(const std::vector<Sphere*>& explodedBalls);
  // Maybe a pick-up item at the group's middle ball.
  void SpawnRandomItem(const std::vector<Sphere*>& explodedBalls);
  // Bonus points shown at a position (the completion bonus of a path).
  void GiveCompliment(const Vec3& beginPosition, int bonusScore);
  // A missile has reached the second boss kind.
  void OnHitBoss2();

  // The backward booster: the chains roll back a second later.
  void DoBackwardAction();
  void DoBackwardActionCo();
  void StartRainBomb();

  void SpawnBoss();
  // The creatures, platforms and obstacles the level's scene names, where they stand.
  void SpawnScenery();

  // Where a group's effects appear: its middle ball, or between the two middle balls of an
  // even group. The group must not be empty.
  static Vec3 GroupMiddle(const std::vector<Sphere*>& balls);
  // "Playing" or "Completed".
  static std::string_view StatusName(Status status);

 private:
  // Copies a boss from its template and gives it the record's settings.
  void CreateBoss(BossSlot slot, const std::string& templateName);
  void PlayMusic();
  void ShowBossHint();
  void ShowSwapHint();

  // A lost level's rush into the hole is under way, until this engine time at the latest.
  bool rushing_ = false;
  float rushEndTime_ = 0;
};

// The level's end has been decided and its complete dialog is up.
bool SessionEnded(const World& world);
