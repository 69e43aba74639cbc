#include "scenes/BoardForecast.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chain/Attacks.h"
#include "chain/LevelLoader.h"
#include "chain/PathSetFile.h"
#include "chain/Paths.h"
#include "engine/ContentFolder.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTemplates.h"
#include "session/MainController.h"
#include "shell/LevelButton.h"
#include "shell/LevelController.h"
#include "shell/MapController.h"
#include "shell/ScreenFader.h"

namespace {

// The game reads the same files and reports their problems; the forecast keeps quiet.
class QuietLog {
 public:
  QuietLog() : previous_(Log::SetSink([](Log::Level, std::string_view) {})) {}
  ~QuietLog() { Log::SetSink(std::move(previous_)); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  Log::Sink previous_;
};

// The level of an open level's button the pointer is held on in the map: the level the
// player is about to play, a press's length before the scene comes.
std::optional<int> PressedLevel(World& world) {
  const MapController* map = MapController::instance.Get();
  if (world.ActiveScene() != MAP_SCENE || !world.input.PointerHeld() || !map || map->WasDragged()) {
    return std::nullopt;
  }
  const PointerTarget* target = Input::TargetAt(world, world.input.PointerScreen());
  const LevelButton* button = target ? target->gameObject()->GetComponent<LevelButton>() : nullptr;
  if (!button || button->IsLocked()) {
    return std::nullopt;
  }
  return button->level;
}

}  // namespace

std::optional<BoardView::Plan> BoardForecast::PlanFor(int level, const MainController* session) {
  const QuietLog quiet;
  std::optional<Attacks> read;
  const Attacks* record = nullptr;
  if (session && session->HasStarted()) {
    record = &session->attacks;
  } else if (session && session->recordToPlay) {
    record = &*session->recordToPlay;
  } else {
    LevelLoadResult loaded = LoadLevelRecord(level);
    if (!loaded.Ok()) {
      return std::nullopt;
    }
    record = &read.emplace(std::move(*loaded.attacks));
  }
  const std::optional<BoardView::Style> style = BoardStyleOf(record->quad);
  if (!style) {
    return std::nullopt;
  }
  BoardView::Plan plan;
  plan.look = style->look;
  // The board's background changer goes by the current level, which the map sets to the
  // level it plays.
  const int backdropLevel = session ? LevelController::GetCurrentLevel() : level;
  plan.backdrop = style->worldColours ? BoardView::BackdropOfLevel(backdropLevel) : -1;
  if (record->paths.empty()) {
    return plan;
  }
  const PathSetLoadResult set =
      LoadPathSetFile(ContentFolder() / "paths" / (record->paths + ".json"));
  if (!set.Ok()) {
    return std::nullopt;
  }
  // As the path set's template places them: each path under the set's object, which stands at
  // the set's position. The path's own origin is added first, as the transform does, so a
  // negative zero comes out as it does there and the board's key matches bit for bit.
  plan.pathCount = std::min(int(set.pathSet->paths.size()), Paths::MAX_PATHS);
  for (int i = 0; i < plan.pathCount; ++i) {
    std::vector<Vec3> points;
    for (const Vec3& p : set.pathSet->paths[std::size_t(i)]) {
      points.push_back((p + Vec3{}) + set.pathSet->position);
    }
    plan.waypoints[std::size_t(i)] = Paths::BuildWaypoints(points);
  }
  return plan;
}

void BoardForecast::Draw(Canvas& canvas) {
  World& w = world();
  MainController* session =
      w.ActiveScene() == PLAY_SCENE ? MainController::instance.Get() : nullptr;
  const ScreenFader* fader = ScreenFader::instance.Get();
  const bool fadingToPlay =
      fader && fader->TargetScene() == PLAY_SCENE && fader->image && fader->image->ActiveSelf();
  const std::optional<int> pressed = session || fadingToPlay ? std::nullopt : PressedLevel(w);
  if ((!session && !fadingToPlay && !pressed) || !BoardView::InWorld(w).empty()) {
    return;
  }
  const int level = pressed                           ? *pressed
                    : session && session->levelToPlay ? *session->levelToPlay
                                                      : LevelController::GetCurrentLevel();
  if (level != plannedLevel_ || session != plannedSession_.Get()) {
    plannedLevel_ = level;
    plannedSession_.Reset(session);
    plan_ = PlanFor(level, session);
  }
  if (plan_) {
    BoardView::Prepare(canvas, w, *plan_);
  }
}
