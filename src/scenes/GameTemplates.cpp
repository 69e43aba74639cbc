/*
 * Ties template names to functions that build game objects, so that a scene can ask the registry
 * for an object by name. Each builder creates an object in the World it is given, attaches
 * components and returns it. Fixed templates are bound to their builder at registration, while the
 * path sets of a folder are bound to a loader. FillMonoUtils hands the same names to the play
 * scene, and BoardNames and BoardStyleOf answer from the table that drives the boards'
 * registration. A name or a numbering range changed on one side must therefore change on the
 * other.
 */
#include "scenes/GameTemplates.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

#include "chain/CoverLook.h"
#include "chain/MonoUtils.h"
#include "chain/PathComponent.h"
#include "chain/Paths.h"
#include "chain/Pusher.h"
#include "chain/Sphere.h"
#include "chain/TemplateKinds.h"
#include "chain/Trace.h"
#include "engine/Animator.h"
#include "engine/Contacts.h"
#include "engine/ContentFolder.h"
#include "engine/Log.h"
#include "scenes/AdViews.h"
#include "scenes/BallView.h"
#include "scenes/BoardView.h"
#include "scenes/BossFamilyTemplates.h"
#include "scenes/BossTemplates.h"
#include "scenes/CannonTemplates.h"
#include "scenes/DecorationViews.h"
#include "scenes/EffectTemplates.h"
#include "scenes/HazardTemplates.h"
#include "scenes/InterfaceTemplates.h"
#include "scenes/ItemTemplates.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneryTemplates.h"
#include "scenes/ServiceTemplates.h"
#include "scenes/StoreViews.h"
#include "session/BackgroundChanger.h"
#include "session/SpriteDisplay.h"
#include "shell/LevelController.h"

namespace {

// Board backdrops, one per look; level records name one in "quad".
const char* const BOARDS[] = {"Board1", "Board2", "Board3"};
// The path-trace marker's pace, world units per second, with one and with two paths.
constexpr float TRACE_SPEEDS[] = {12, 12};
// Boards lie behind the balls (larger z is farther from the viewer).
constexpr float BOARD_DEPTH = 1;
// Bounds two different ranges in FillMonoUtils: cover sprites are numbered 1 to 3 by the layers
// present, break effects 0 to 2 by the layers left.
constexpr int COVER_LOOKS = 3;

// Joins the two without a separator or padding, so "Sphere" and 1 give "Sphere1". Registration and
// FillMonoUtils both spell their numbered names through it, which keeps them equal.
std::string Numbered(const std::string& stem, int number) {
  return stem + std::to_string(number);
}

// Every ball: tagged "Sphere", with a trigger circle.
template <class Kind = Sphere>
Kind* MakeBall(World& world, const std::string& name, SphereType type) {
  GameObject* obj = world.CreateObject(name);
  obj->tag = "Sphere";
  // The component is returned rather than the object, so that a caller can go on to set fields, as
  // BuildColorShot does with colorIndex.
  auto* ball = obj->AddComponent<Kind>();
  ball->type = type;
  // The radius comes from Sphere even when Kind is another class, so the pusher has the same touch
  // size as a ball.
  Collider::AddCircle(*obj, Sphere::COLLIDER_RADIUS);
  obj->AddComponent<BallView>();
  return ball;
}

// ---- one function per template ----------------------------------------------------------

GameObject* BuildColorBall(World& world, int color) {
  // Names count from 1 and colours from 0: colour 0 is built as "Sphere1". The cast relies on the
  // ordinary colours being the values of SphereType from 0 upward.
  return MakeBall(world, Numbered("Sphere", color + 1), static_cast<SphereType>(color))
      ->gameObject();
}

// The type stays SphereType::Color whatever the colour; the colour itself travels in colorIndex,
// counted from 0. "ColorBall3" thus carries index 2.
GameObject* BuildColorShot(World& world, int color) {
  Sphere* ball = MakeBall(world, Numbered("ColorBall", color + 1), SphereType::Color);
  ball->colorIndex = color;
  return ball->gameObject();
}

// The controller is made on the first call and shared by all wheels from then on. It is handed out
// as const because a change to its states would reach every pusher in play.
std::shared_ptr<const AnimatorController> WheelAnimation() {
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("forward").AddState("backward");
    c->OnTrigger("", "forward", "forward").OnTrigger("", "backward", "backward");
    return c;
  }();
  return controller;
}

GameObject* BuildPusher(World& world) {
  // Going through MakeBall gives the pusher the "Sphere" tag, the trigger circle and the BallView,
  // so code that looks for balls by tag finds it too.
  GameObject* obj = MakeBall<Pusher>(world, "Pusher", SphereType::Pusher)->gameObject();
  for (const char* name : {"Wheel1", "Wheel2"}) {
    // The wheels are children of the pusher and move with it. Each has its own Animator over the
    // shared controller.
    GameObject* wheel = world.CreateObject(name, obj);
    wheel->AddComponent<Animator>(WheelAnimation());
  }
  return obj;
}

GameObject* BuildMultiColor(World& world) {
  return MakeBall(world, "MultiColor", SphereType::MultiColor)->gameObject();
}

GameObject* BuildBomb(World& world) {
  return MakeBall(world, "Bomb", SphereType::Bomb)->gameObject();
}

GameObject* BuildHidden(World& world) {
  return MakeBall(world, "Hidden", SphereType::Hidden)->gameObject();
}

GameObject* BuildBlack(World& world) {
  return MakeBall(world, "Black", SphereType::Black)->gameObject();
}

GameObject* BuildConvat(World& world) {
  return MakeBall(world, "Convat", SphereType::Convat)->gameObject();
}

// The marker is no target for shots: no trigger volume.
GameObject* BuildTrace(World& world, int paths) {
  GameObject* obj = world.CreateObject(Numbered("Trace", paths));
  obj->tag = "Trace";
  auto* trace = obj->AddComponent<Trace>();
  trace->type = SphereType::Trace;
  // The table is indexed from 0 while paths counts from 1. TRACE_SPEEDS needs an entry for each
  // count up to Paths::MAX_PATHS, and the loop that registers the markers is what keeps the index
  // in range.
  trace->speed = TRACE_SPEEDS[paths - 1];
  obj->AddComponent<BallView>();
  return obj;
}

GameObject* BuildBallShadow(World& world) {
  GameObject* obj = world.CreateObject("BallShadow");
  obj->AddComponent<ShadowView>();
  return obj;
}

GameObject* BuildIceCover(World& world) {
  GameObject* obj = world.CreateObject("IceCover");
  obj->AddComponent<CoverLook>();
  obj->AddComponent<CoverView>();
  return obj;
}

// Built from the same components as the ice cover; the object's name is the one thing set
// differently here.
GameObject* BuildProtectCover(World& world) {
  GameObject* obj = world.CreateObject("ProtectCover");
  obj->AddComponent<CoverLook>();
  obj->AddComponent<CoverView>();
  return obj;
}

// The board paints its pattern in the colours of the level's world, which its background
// changer picks when the board is set up.
GameObject* BuildBoard(World& world, const std::string& name, int look) {
  GameObject* obj = world.CreateObject(name);
  obj->tag = "Quad";
  obj->SetPosition({0, 0, BOARD_DEPTH});
  obj->AddComponent<BoardView>(look);
  auto* changer = obj->AddComponent<BackgroundChanger>();
  // The changer works on a SpriteDisplay that sits on the same object, so the handle refers to a
  // component with the board's own lifetime.
  changer->image.Reset(obj->AddComponent<SpriteDisplay>());
  changer->sprites = BoardView::BackdropNames();
  // Fills levelIndexes in step with sprites: entry 2 of both belongs to world 2, the first list
  // holding its first level and the second its backdrop. Inside the loop the name world is this
  // number and hides the World parameter, so objects cannot be created through it here.
  for (int world = 0; world < int(changer->sprites.size()); ++world) {
    changer->levelIndexes.push_back(LevelController::FirstLevelOf(world));
  }
  return obj;
}

// One child per path, each with its control points; Paths builds the way points.
GameObject* BuildPathSet(World& world, const PathSetRecord& pathSet) {
  GameObject* obj = world.CreateObject(pathSet.name);
  obj->tag = "Paths";
  obj->SetPosition(pathSet.position);
  for (std::size_t i = 0; i < pathSet.paths.size(); ++i) {
    // Children count from 0, unlike the numbered templates: a set with two paths gets "Path0" and
    // "Path1", in the order of the record.
    GameObject* child = world.CreateObject(Numbered("Path", int(i)), obj);
    child->AddComponent<PathComponent>()->controlPoints = pathSet.paths[i];
  }
  // Added last, when every child already holds its control points, so Paths cannot meet a
  // half-filled set.
  obj->AddComponent<Paths>();
  return obj;
}

TemplateRegistry::Entry PathSetEntry(PathSetRecord pathSet) {
  // The info must be made before the record is moved into the factory below, since it reads the
  // path count and position from it. A single path gives ONE_PATH_SET and any other count
  // TWO_PATH_SET.
  TemplateInfo info{
      pathSet.paths.size() == 1 ? TemplateKinds::ONE_PATH_SET : TemplateKinds::TWO_PATH_SET,
      pathSet.position};
  // The factory owns the record through its capture and only reads it, so it can build the set
  // again and again without going back to the file.
  return {[record = std::move(pathSet)](World& w) { return BuildPathSet(w, record); },
          std::move(info)};
}

}  // namespace

void RegisterGameTemplates(TemplateRegistry& templates) {
  RegisterGameTemplates(templates, ContentFolder() / "paths");
}

void RegisterGameTemplates(TemplateRegistry& templates, const std::filesystem::path& pathSets) {
  for (int color = 0; color < NUM_ORDINARY_COLORS; ++color) {
    // The number is captured by value because the factory is called long after the loop variable
    // is gone. A reference would dangle.
    templates.Register(Numbered("Sphere", color + 1),
                       [color](World& w) { return BuildColorBall(w, color); });
    templates.Register(Numbered("ColorBall", color + 1),
                       [color](World& w) { return BuildColorShot(w, color); });
  }
  templates.Register("Pusher", BuildPusher);
  templates.Register("MultiColor", BuildMultiColor);
  templates.Register("Bomb", BuildBomb);
  templates.Register("Hidden", BuildHidden);
  templates.Register("Black", BuildBlack);
  templates.Register("Convat", BuildConvat);
  // Starts at 1 because BuildTrace subtracts one to find the speed; a count of 0 would read before
  // the table.
  for (int paths = 1; paths <= Paths::MAX_PATHS; ++paths) {
    templates.Register(Numbered("Trace", paths),
                       [paths](World& w) { return BuildTrace(w, paths); });
  }
  templates.Register("BallShadow", BuildBallShadow);
  templates.Register("IceCover", BuildIceCover);
  templates.Register("ProtectCover", BuildProtectCover);
  // The position in BOARDS doubles as the look number passed to BoardView, here and in
  // BoardStyleOf. Reordering the table changes what each name paints.
  for (int look = 0; look < int(std::size(BOARDS)); ++look) {
    const std::string name = BOARDS[look];
    templates.Register(name, [name, look](World& w) { return BuildBoard(w, name, look); },
                       {TemplateKinds::BOARD, {}});
  }
  RegisterAdTemplates(templates);
  RegisterEffectTemplates(templates);
  RegisterBossTemplates(templates);
  RegisterHazardTemplates(templates);
  RegisterBossFamilyTemplates(templates);
  RegisterSceneryTemplates(templates);
  RegisterCannonTemplates(templates);
  RegisterInterfaceTemplates(templates);
  RegisterItemTemplates(templates);
  RegisterMenuTemplates(templates);
  RegisterServiceTemplate(templates);
  RegisterStoreViews(templates);
  RegisterPathSetFolder(templates, pathSets);
}

int RegisterPathSetFolder(TemplateRegistry& templates, const std::filesystem::path& folder) {
  std::error_code status;
  // The files are gathered first and registered only after the status check, so a folder that
  // cannot be opened adds nothing to the registry. Passing status makes the iterator report such a
  // folder there instead of throwing, and the loop then has no entries to visit.
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, status)) {
    // The match is exact, so "A.JSON" is passed over. Files in subfolders are not seen either,
    // since this iterator does not descend.
    if (entry.path().extension() == ".json") {
      files.push_back(entry.path());
    }
  }
  if (status) {
    Log::Error(folder.string() + ": path sets cannot be listed: " + status.message());
    return 0;
  }
  // A run plays one level or a few: each set is read when a level first names it, and a
  // broken one is reported then.
  for (const auto& file : files) {
    // The look-up key is the file's stem, because the name inside the record is unknown until the
    // file is read. The object built later still takes its own name from the record, so the two
    // should agree.
    templates.RegisterLoader(file.stem().string(),
                             [file]() -> std::optional<TemplateRegistry::Entry> {
                               PathSetLoadResult loaded = LoadPathSetFile(file);
                               // An empty result tells the registry that there is no entry; the
                               // reason goes to the log because the caller of a look-up has no
                               // place to receive it.
                               if (!loaded.Ok()) {
                                 Log::Error(loaded.error);
                                 return std::nullopt;
                               }
                               return PathSetEntry(std::move(*loaded.pathSet));
                             });
  }
  // Nothing has been parsed at this point, so files that later prove broken are counted as well.
  return int(files.size());
}

bool RegisterPathSetFile(TemplateRegistry& templates, const std::filesystem::path& file,
                         std::string* error) {
  // Reads the file at once, so the caller hears of a broken one straight away and nothing is
  // registered. The key is the name in the record here, not the file's stem.
  PathSetLoadResult loaded = LoadPathSetFile(file);
  if (!loaded.Ok()) {
    if (error) {
      *error = loaded.error;
    }
    return false;
  }
  RegisterPathSet(templates, std::move(*loaded.pathSet));
  return true;
}

void RegisterPathSet(TemplateRegistry& templates, PathSetRecord pathSet) {
  // Copied before the record is moved into the entry; read afterwards, the name would be in a
  // moved-from state.
  const std::string name = pathSet.name;
  TemplateRegistry::Entry entry = PathSetEntry(std::move(pathSet));
  templates.Register(name, std::move(entry.factory), std::move(entry.info));
}

std::vector<std::string> BoardNames() {
  std::vector<std::string> names(std::begin(BOARDS), std::end(BOARDS));
  // The returned list is a temporary that lives until the loop ends and belongs to nobody else, so
  // its strings can be moved out.
  for (std::string& name : HazardBoardNames()) {
    names.push_back(std::move(name));
  }
  return names;
}

std::optional<BoardView::Style> BoardStyleOf(std::string_view name) {
  for (int look = 0; look < int(std::size(BOARDS)); ++look) {
    // With a string_view on one side this compares characters, not pointers, so a name read from a
    // level record matches.
    if (name == BOARDS[look]) {
      return BoardView::Style{look, true};  // its background changer picks the world's colours
    }
  }
  return HazardBoardStyle(name);
}

void FillMonoUtils(MonoUtils& utils) {
  // Every list is emptied before it is filled, so a second call on the same object gives the same
  // content instead of doubled entries.
  utils.spheres.clear();
  utils.sphereMaterials.clear();
  utils.sphereColors.clear();
  // The three lists run in parallel and are indexed by the colour counted from 0: entry 0 holds
  // "Sphere1", "Colour1" and "ColorBall1".
  for (int color = 1; color <= NUM_ORDINARY_COLORS; ++color) {
    utils.spheres.push_back(Numbered("Sphere", color));
    utils.sphereMaterials.push_back(Numbered("Colour", color));
    utils.sphereColors.push_back(Numbered("ColorBall", color));
  }
  utils.pusher = "Pusher";
  utils.multiColor = "MultiColor";
  utils.bomb = "Bomb";
  utils.hidden = "Hidden";
  utils.black = "Black";
  utils.convat = "Convat";
  utils.trace.clear();
  for (int paths = 1; paths <= Paths::MAX_PATHS; ++paths) {
    utils.trace.push_back(Numbered("Trace", paths));
  }
  utils.ballShadow = "BallShadow";
  utils.iceCover = "IceCover";
  utils.protectCover = "ProtectCover";
  utils.slider = CANNON_RAIL;
  utils.iceCoverSprites.clear();
  utils.protectCoverSprites.clear();
  // Entry 0 is the look of a single layer, so the index is the number of layers minus one: three
  // layers are found at index 2 as "IceCover3".
  for (int layers = 1; layers <= COVER_LOOKS; ++layers) {
    utils.iceCoverSprites.push_back(Numbered("IceCover", layers));
    utils.protectCoverSprites.push_back(Numbered("ProtectCover", layers));
  }
  utils.sphereExplosion = "SphereExplosion";
  utils.bombExplosion = "BombExplosion";
  utils.hiddenExplosion = "HiddenExplosion";
  utils.colorExplosion = "ColorExplosion";
  utils.longSameExplosion = "LongSameExplosion";
  utils.smokeHolePrefab = "SmokeHole";
  FillHazardNames(utils);
  // Indexed by the layers left after the break.
  utils.breakIceFx.clear();
  utils.breakProtectFx.clear();
  // Here index and number agree: a cover that goes from three layers to two uses entry 2,
  // "BreakIce2", and one that loses its last layer uses entry 0.
  for (int left = 0; left < COVER_LOOKS; ++left) {
    utils.breakIceFx.push_back(Numbered("BreakIce", left));
    utils.breakProtectFx.push_back(Numbered("BreakProtect", left));
  }
  FillBossTemplateNames(utils);
}
