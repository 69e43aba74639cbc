#include "session/MainController.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "chain/GameState.h"
#include "chain/LevelLoader.h"
#include "chain/MonoUtils.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "session/Boss2Link.h"
#include "session/BossRecordTaker.h"
#include "session/CProgress.h"
#include "session/CompleteDialog.h"
#include "session/ComplimentGiver.h"
#include "session/ItemSpawner.h"
#include "session/RainOfBombs.h"
#include "shell/AdsLink.h"
#include "shell/CUtils.h"
#include "shell/CorvaneUtils.h"
#include "shell/DialogController.h"
#include "shell/GuideController.h"
#include "shell/LevelController.h"
#include "shell/MapController.h"
#include "shell/Music.h"
#include "shell/PlainFlags.h"
#include "shell/Sound.h"
#include "shell/Timer.h"

namespace {

constexpr const char* ON_HIT_BOSS2 = "OnHitBoss2";
constexpr const char* COMPLETE_LATER = "OnComplete";
constexpr const char* BOSS2_HINT = "Make the BLACK balls explode to kill the boss";
constexpr const char* LEVEL40_HINT = "Make the black HIT the Boss to kill the boss";

bool HasTemplate(World& world, const std::string& name) {
  return !name.empty() && world.templates().Has(name);
}

// A load error names the record by its full path; the player is shown its file name.
std::string MessageForPlayer(int level, std::string error) {
  const std::filesystem::path file = LevelRecordPath(level);
  if (error.starts_with(file.string())) {
    error.replace(0, file.string().size(), file.filename().string());
  }
  return error;
}

}  // namespace

MainController::MainController() {
  sceneName = "Play";
}

void MainController::Awake() {
  BaseController::Awake();
  instance = this;
  SphereController::onGroupExploded.Subscribe(
      *this, [this](const std::vector<Sphere*>& group) { OnGroupExploded(group); });
  SphereController::onPathCleared.Subscribe(*this, [this](int path, float celebrationEnd) {
    SetCompleteTime(celebrationEnd);
    OnCompletePath(path);
  });
  SphereController::onPathDrained.Subscribe(*this, [this](int path) { OnDrainedPath(path); });
  SphereController::onBonusPoint.Subscribe(
      *this, [this](const Vec3& position, int points) { GiveCompliment(position, points); });
  Sphere::onFellIntoHole.Subscribe(*this, [this] { IncreaseFallingHole(); });
  Sphere::onBoosterSetOff.Subscribe(*this, [this](BallBoosterType kind) {
    if (kind == BallBoosterType::Rain) {
      StartRainBomb();
    } else if (kind == BallBoosterType::Backward) {
      DoBackwardAction();
    }
  });
}

void MainController::Start() {
  BaseController::Start();
  level = levelToPlay ? *levelToPlay : LevelController::GetCurrentLevel();
  if (recordToPlay) {
    attacks = *recordToPlay;
  } else {
    LevelLoadResult loaded = LoadLevelRecord(level);
    if (!loaded.Ok()) {
      loadError = loaded.error;
      Log::Error(loadError);
      // Back to the map with the reason, rather than an empty board with no way on.
      MapController::ReturnWithMessage(MessageForPlayer(level, loadError));
      return;
    }
    attacks = std::move(*loaded.attacks);
  }

  numPaths = attacks.numPaths;
  SphereController::attacks = attacks;
  GameObject* parent = sphereControllersObject.Get();
  if (!parent) {
    parent = world().CreateObject("SphereControllers");
    sphereControllersObject.Reset(parent);
  }
  sphereControllers.clear();
  for (int i = 0; i < numPaths; ++i) {
    GameObject* path = world().CreateObject("SphereController" + std::to_string(i), parent);
    auto* controller = path->AddComponent<SphereController>();
    controller->index = i;
    sphereControllers.emplace_back(controller);
  }
  SpawnBoss();
  SpawnScenery();
  if (CProgress* bar = progress.Get()) {
    bar->maxProgress = float(attacks.score);
  }
  GameState::Init();
  Timer::Schedule(this, MUSIC_DELAY, [this] { PlayMusic(); });
  ShowBossHint();
  ShowSwapHint();
  Corvane::Utils::IncreaseNumAttempts(level);
  GameState::pauseGame = false;
}

const MainController::WorldTracks& MainController::TracksOf(int level) {
  const int world = std::min(LevelController::WorldOf(level), int(WORLD_TRACKS.size()) - 1);
  return WORLD_TRACKS[std::size_t(world)];
}

void MainController::PlayMusic() {
  // Drawn whether or not music plays, so a run's random sequence does not depend on the audio.
  const Music::Type track = CUtils::GetRandom(TracksOf(level));
  if (Music* player = Music::instance.Get()) {
    player->Play(track);
  }
}

void MainController::ShowBossHint() {
  const char* message = attacks.boss2              ? BOSS2_HINT
                        : level == BOSS_HINT_LEVEL ? LEVEL40_HINT
                                                   : nullptr;
  if (!message || !GuideController::instance) {
    return;
  }
  if (Guide* guide = GuideController::instance->GetGuide(Guide::Type::BeatBoss2)) {
    guide->SetMessage(message);
    guide->Show();
  }
}

// A new player learns to swap at the start of a level: the hint stays until the first press
// on the cannon, and never comes back once done.
void MainController::ShowSwapHint() {
  if (GuideController* guides = GuideController::instance.Get();
      guides && !Guide::IsDone(Guide::Type::SwitchBalls)) {
    guides->Show(Guide::Type::SwitchBalls);
  }
}

void MainController::SpawnBoss() {
  const MonoUtils* utils = MonoUtils::instance.Get();
  auto named = [utils](std::string MonoUtils::*field) {
    return utils ? utils->*field : std::string();
  };
  struct Row {
    bool wanted;
    BossSlot slot;
    std::string templateName;
    bool delayed;
  };
  const std::array<Row, 12> rows{{
      {!attacks.newBlockChar.empty(), BossSlot::BlockChar, attacks.newBlockChar, false},
      {!attacks.newBoss.empty(), BossSlot::NewBoss, attacks.newBoss, true},
      {attacks.boss1, BossSlot::Boss1, named(&MonoUtils::boss1), false},
      {attacks.boss1plus, BossSlot::Boss1plus, named(&MonoUtils::bossplus), true},
      {attacks.boss2, BossSlot::Boss2, named(&MonoUtils::boss2), true},
      {attacks.boss3, BossSlot::Boss3, named(&MonoUtils::boss3), false},
      {attacks.boss4, BossSlot::Boss4, named(&MonoUtils::boss4), true},
      {attacks.boss5, BossSlot::Boss5, named(&MonoUtils::boss5), true},
      {attacks.boss6, BossSlot::Boss6, named(&MonoUtils::boss6), true},
      {attacks.boss7, BossSlot::Boss7, named(&MonoUtils::boss7), true},
      {attacks.boss8, BossSlot::Boss8, named(&MonoUtils::boss8), true},
      {attacks.boss10, BossSlot::Boss10, named(&MonoUtils::boss10), true},
  }};
  const std::string intro = named(&MonoUtils::levelboss);
  for (const Row& row : rows) {
    // A boss whose template the game does not have yet is left out, intro and all.
    if (!row.wanted || !HasTemplate(world(), row.templateName)) {
      continue;
    }
    if (!row.delayed) {
      CreateBoss(row.slot, row.templateName);
      continue;
    }
    if (HasTemplate(world(), intro)) {
      world().Instantiate(intro);
    }
    Timer::Schedule(this, BOSS_DELAY,
                    [this, slot = row.slot, name = row.templateName] { CreateBoss(slot, name); });
  }
}

void MainController::SpawnScenery() {
  for (const std::string& name : attacks.scenery) {
    if (HasTemplate(world(), name)) {
      world().Instantiate(name);
    }
  }
}

void MainController::CreateBoss(BossSlot slot, const std::string& templateName) {
  // At the template's own position and rotation unless the record places it.
  GameObject* boss = world().Instantiate(templateName);
  if (!boss) {
    return;
  }
  if (slot == BossSlot::Boss1) {
    boss->SetPosition(attacks.boss1_Position);
  } else if (slot == BossSlot::Boss3) {
    boss->SetPosition(attacks.boss3_Position);
    boss->SetRotation(Quat::FromZ(attacks.boss3_Rotation));
  }
  std::vector<BossRecordTaker*> takers;
  boss->GetComponentsInChildren(takers);
  for (BossRecordTaker* taker : takers) {
    taker->TakeRecordSettings(slot, attacks);
  }
  if (slot == BossSlot::NewBoss) {
    bossTarget.Reset(boss);
  }
}

void MainController::Update() {
  if (rushing_ && (world().Time() >= rushEndTime_ || !SphereController::AnyChainBall())) {
    rushing_ = false;
    OnComplete();
  }
  // An open dialog owns the back key (the dialog manager gives it the press); only with none
  // open does the key pause the game.
  DialogController* dialogs = DialogController::instance.Get();
  if (!IsPlaying() || !dialogs || dialogs->IsDialogShowing() || !world().input.TakeBackPress()) {
    return;
  }
  dialogs->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

bool MainController::OnMessage(std::string_view name) {
  if (name != ON_HIT_BOSS2) {
    return false;
  }
  OnHitBoss2();
  return true;
}

// ---- the end of the level --------------------------------------------------------------------

void MainController::OnCompletePath(int /*pathIndex*/) {
  ++numCompletePaths;
  // Balls that roll on after the end (a lost level's last balls) decide nothing more.
  if (numCompletePaths != numPaths || status == Status::Completed || losing) {
    return;
  }
  isWin = true;
  // The last path's celebration has already pushed completeTime forward.
  const float wait = completeTime - world().Time();
  if (wait <= 0) {
    OnComplete();
  } else {
    Timer::Schedule(this, wait, [this] { OnComplete(); });
  }
}

void MainController::OnDrainedPath(int /*pathIndex*/) {
  // Only a path cleared by play counts toward the win, and a drained path brings no more
  // balls: waiting on would leave a level that can be neither won nor lost.
  if (status == Status::Completed || isWin || losing) {
    return;
  }
  OnComplete();
}

void MainController::SetCompleteTime(float time) {
  completeTime = std::max(completeTime, time);
}

void MainController::OnWin() {
  if (status == Status::Completed || losing) {
    return;
  }
  isWin = true;
  Timer::Schedule(this, BOSS_WIN_DELAY, [this] { OnComplete(); });
}

void MainController::IncreaseFallingHole() {
  ++numBallFallHoles;
  // The balls of a lost level's rush decide nothing more.
  if (status == Status::Completed || losing) {
    return;
  }
  if (numBallFallHoles == OFFER_FALLEN_BALLS) {
    // A pending win is not undone by balls falling in.
    if (isWin) {
      return;
    }
    OnPreComplete();
    Timer::Schedule(this, GRACE_SECONDS, [this] { overnomore = 1; });
  } else if (numBallFallHoles >= LOSING_FALLEN_BALLS && overnomore == 1) {
    // Any ball from the eighth on, so that balls which fell during the grace period do not
    // leave the level impossible to lose. A pending win ends the level itself, once its
    // bonus points have landed.
    if (isWin) {
      return;
    }
    OnComplete();
    overnomore = 0;
  }
}

void MainController::OnPreComplete() {
  if (status == Status::Completed || losing) {
    return;
  }
  status = Status::Playing;
  if (DialogController* dialogs = DialogController::instance.Get()) {
    dialogs->ShowDialog(DialogType::PromoteQuit, DialogShow::REPLACE_CURRENT);
  }
}

void MainController::OnComplete() {
  if (status == Status::Completed) {
    return;
  }
  // A lost level's chains rush into the hole before the window shows; Update ends the rush
  // when the board is empty or its time is up.
  if (!isWin && !losing) {
    losing = true;
    rushing_ = SphereController::AnyChainBall();
    rushEndTime_ = world().Time() + RUSH_LIMIT;
    SphereController::RushIntoHole();
  }
  if (rushing_) {
    return;
  }
  // The window counts up the final score: bonus points still flying to the counter (the last
  // of a path's completion bonus comes from its far end) land first.
  if (const float wait = bonusLandTime - world().Time(); wait > 0) {
    if (!world().IsScheduled(this, COMPLETE_LATER)) {
      world().Schedule(
          this, wait, [this] { OnComplete(); }, COMPLETE_LATER);
    }
    return;
  }
  status = Status::Completed;
  const CProgress* bar = progress.Get();
  const int stars = bar ? bar->GetReachedTarget() : 0;
  if (DialogController* dialogs = DialogController::instance.Get()) {
    if (Dialog* dialog = dialogs->GetDialog(DialogType::Complete)) {
      if (auto* complete = dynamic_cast<CompleteDialog*>(dialog)) {
        complete->numStars = stars;
        complete->score = bar ? int(bar->current) : 0;
        complete->isWin = isWin;
      }
      dialogs->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
    }
  }
  if (isWin) {
    LevelController::SetWonALevel();
    LevelController::SetNumStar(level, stars);
    if (level == LevelController::GetUnlockLevel()) {
      LevelController::SetUnlockLevel(level + 1);
    }
    Sound::PlayIfPresent(Sound::Others::Win);
  } else {
    Sound::PlayIfPresent(Sound::Others::Fail);
    if (PlainFlags::GetNoadsActive() != PlainFlags::NOADS_ON) {
      AdsLink::ShowInterstitialIfPresent();
    }
  }
}

// ---- shots and explosions ---------------------------------------------------------------------

void MainController::OnCannonShoot() {
  // A shot with no explosion since the previous one breaks the combo.
  if (lastSuccessShootTime < lastShootTime) {
    numContinuousExplode = 0;
  }
  lastShootTime = world().Time();
}

void MainController::OnGroupExploded(const std::vector<Sphere*>& explodedBalls) {
  BigExplode(explodedBalls);
  HitBoss2(explodedBalls);
  GiveCompliment(explodedBalls);
  SpawnRandomItem(explodedBalls);
}

Vec3 MainController::GroupMiddle(const std::vector<Sphere*>& balls) {
  const std::size_t n = balls.size();
  const Vec3 middle = balls[n / 2]->gameObject()->Position();
  if (n % 2 != 0) {
    return middle;
  }
  return (balls[n / 2 - 1]->gameObject()->Position() + middle) * 0.5f;
}

void MainController::BigExplode(const std::vector<Sphere*>& explodedBalls) {
  if (int(explodedBalls.size()) < BIG_EXPLOSION_BALLS) {
    return;
  }
  const MonoUtils* utils = MonoUtils::instance.Get();
  if (!utils || !HasTemplate(world(), utils->longSameExplosion)) {
    return;
  }
  if (GameObject* burst =
          world().Instantiate(utils->longSameExplosion, GroupMiddle(explodedBalls))) {
    world().Destroy(burst, BIG_EXPLOSION_SECONDS);
  }
}

void MainController::HitBoss2(const std::vector<Sphere*>& explodedBalls) {
  if (!attacks.boss2 || explodedBalls.empty()) {
    return;
  }
  for (const Sphere* ball : explodedBalls) {
    if (ball->type != attacks.boss2_ballType) {
      return;
    }
  }
  // The boss comes some seconds into the level; before that there is nothing to strike.
  const Boss2Link* boss = Boss2Link::instance.Get();
  const GameObject* target = boss ? boss->fireTr.Get() : nullptr;
  const MonoUtils* utils = MonoUtils::instance.Get();
  if (!target || !utils || !HasTemplate(world(), utils->boss2MissileHit)) {
    return;
  }
  GameObject* copy = world().Instantiate(utils->boss2MissileHit, GroupMiddle(explodedBalls));
  if (!copy) {
    return;
  }
  missile.Reset(copy);
  TweenArgs flight;
  flight.speed = MISSILE_SPEED;
  flight.completeMessage = ON_HIT_BOSS2;
  flight.messageTarget.Reset(gameObject());
  world().tweens.MoveTo(*copy, target->Position(), flight);
}

void MainController::OnHitBoss2() {
  if (Boss2Link* boss = Boss2Link::instance.Get()) {
    boss->OnHit();
  }
  // With two missiles under way this is the later one; the earlier stays where it landed.
  if (GameObject* landed = missile.Get()) {
    world().Destroy(landed);
  }
}

void MainController::GiveCompliment(const std::vector<Sphere*>& explodedBalls) {
  bonusLandTime = std::max(
      bonusLandTime, ComplimentGiver::GiveCompliment(*this, compliment.Get(), explodedBalls,
                                                     numContinuousExplode, lastSuccessShootTime));
}

void MainController::GiveCompliment(const Vec3& beginPosition, int bonusScore) {
  bonusLandTime =
      std::max(bonusLandTime, ComplimentGiver::GiveCompliment(*this, beginPosition, bonusScore));
}

void MainController::SpawnRandomItem(const std::vector<Sphere*>& explodedBalls) {
  ItemSpawner::SpawnRandomItem(world(), attacks.itemConfig, explodedBalls, numItems, lastItemTime);
}

void MainController::DoBackwardAction() {
  Timer::Schedule(this, BACKWARD_DELAY, [this] { DoBackwardActionCo(); });
}

void MainController::DoBackwardActionCo() {
  SphereController::Backward();
}

void MainController::StartRainBomb() {
  RainOfBombs::Start();
}

std::string_view MainController::StatusName(Status status) {
  switch (status) {
    case Status::Playing:
      return "Playing";
    case Status::Completed:
      return "Completed";
  }
  return {};
}

bool SessionEnded(const World& world) {
  const MainController* session = MainController::instance.Get();
  return session && &session->world() == &world &&
         session->status == MainController::Status::Completed;
}
