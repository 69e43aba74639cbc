#include "app/Game.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>

#include "app/Replay.h"
#include "app/Script.h"
#include "app/WindowLoader.h"
#include "chain/Sphere.h"
#include "engine/Application.h"
#include "engine/ContentFolder.h"
#include "engine/ImageStore.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "observe/AutoPlayer.h"
#include "observe/Snapshot.h"
#include "platform/WindowModule.h"
#include "scenes/BallArt.h"
#include "scenes/ExplosionFeedback.h"
#include "scenes/GameScenes.h"
#include "scenes/GameTemplates.h"
#include "scenes/MenuLooks.h"
#include "scenes/Palette.h"
#include "scenes/ServiceTemplates.h"
#include "scenes/SoundBank.h"
#include "session/MainController.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CUtils.h"
#include "shell/GameSettings.h"
#include "shell/HouseAds.h"
#include "shell/LevelController.h"
#include "shell/ReplayShelf.h"
#include "shell/SwitchButtons.h"

namespace {

constexpr const char* COLOR_SYMBOLS_KEY = ButtonSymbolsToggle::COLOR_SYMBOLS_KEY;

// Where save data lives for this run: the folder asked for, else the user's data folder for
// a windowed game. A headless run without --data-dir keeps everything in memory, so scripted
// runs never touch a player's save.
std::filesystem::path SaveFile(const Options& options, const WindowModule* window) {
  if (!options.dataDir.empty()) {
    return std::filesystem::path(options.dataDir) / "prefs.json";
  }
  // Nor does a replay, unless told where: it starts from the save data it carries.
  if (options.headless || !options.replay.empty()) {
    return {};
  }
  const std::filesystem::path dir = window ? window->defaultDataDir() : std::filesystem::path{};
  return dir.empty() ? std::filesystem::path{} : dir / "prefs.json";
}

bool OpenSaveData(const Options& options, const WindowModule* window) {
  const std::filesystem::path file = SaveFile(options, window);
  if (file.empty()) {
    return true;
  }
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    std::fprintf(stderr, "orbchain: cannot use the data folder %s: %s\n",
                 file.parent_path().string().c_str(), ec.message().c_str());
    return false;
  }
  // A damaged file is set aside by the store itself; only an unreadable one fails here.
  if (!PrefStore::Instance().Open(file)) {
    Log::Warn("save data " + file.string() + " could not be read; playing without saving");
  }
  return true;
}

void WriteOutputs(World& world, ImageStore& images, const Options& options,
                  const WindowModule* window) {
  std::string error;
  if (!options.dumpState.empty() && !WriteSnapshot(world, options.dumpState, &error)) {
    std::fprintf(stderr, "orbchain: %s\n", error.c_str());
  }
  if (!options.dumpWaypoints.empty() && !WriteWaypointDump(world, options.dumpWaypoints, &error)) {
    std::fprintf(stderr, "orbchain: %s\n", error.c_str());
  }
  if (!options.screenshot.empty() && window &&
      !window->renderToPng(world, images, options.width, options.height, options.screenshot,
                           &error)) {
    std::fprintf(stderr, "orbchain: screenshot: %s\n", error.c_str());
  }
}

// Feeds the script's actions due at this frame into the input, and writes its dumps.
void ApplyScript(World& world, Script& script, std::int64_t frame) {
  for (const ScriptAction& action : script.TakeDue(frame)) {
    if (action.kind == ScriptAction::Kind::Dump) {
      std::string error;
      if (!WriteSnapshot(world, action.path, &error)) {
        std::fprintf(stderr, "orbchain: %s\n", error.c_str());
      }
    } else if (std::string error; !QueueInput(world, action, error)) {
      std::fprintf(stderr, "orbchain: %s\n", error.c_str());
    }
  }
}

// What happens around every logic step, the same in a window and headless: timed input and
// the built-in player act before it; the run ends after it when the level is over and
// --until-end asked for that.
class StepDriver {
 public:
  StepDriver(const Options& options, Script& script, ReplayRecorder* recorder)
      : options_(options), script_(script), recorder_(recorder) {
    if (options.autoplay) {
      player_.emplace();
    }
  }

  void Before(World& world) {
    ApplyScript(world, script_, world.FrameCount() + 1);
    if (player_ && !endTime_) {
      player_->Act(world);
    }
    if (recorder_) {
      recorder_->Capture(world);
    }
  }
  // False when the run should end. With --until-end it ends a little after the level is
  // decided, once the level-complete dialog has come up, so a screenshot shows it.
  bool After(World& world) {
    if (!endTime_ && SessionEnded(world)) {
      endTime_ = world.Time();
      endFrame_ = world.FrameCount();
    }
    return !(options_.untilEnd && endTime_ && world.FrameCount() - endFrame_ >= AFTER_END_FRAMES);
  }

  void PrintSummary(World& world) const {
    if (player_) {
      std::printf("%s\n", player_->Summary(world, endTime_).c_str());
    }
  }

 private:
  // 2.5 s: the dialog's entrance and its score count-up.
  static constexpr std::int64_t AFTER_END_FRAMES = 150;

  const Options& options_;
  Script& script_;
  ReplayRecorder* recorder_;
  std::optional<AutoPlayer> player_;
  std::optional<float> endTime_;
  std::int64_t endFrame_ = 0;
};

int RunHeadless(World& world, const Options& options, StepDriver& driver) {
  const std::int64_t limit = options.frames.value_or(36000);
  for (std::int64_t frame = 1; frame <= limit && !Application::IsQuitRequested(); ++frame) {
    driver.Before(world);
    world.Step();
    if (!driver.After(world)) {
      break;
    }
  }
  return 0;
}

// Writes the session so far into the data folder's replays, named after the level and the time.
std::optional<std::string> ShelveReplay(const ReplayRecorder& recorder, const World& world,
                                        const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  const std::filesystem::path file =
      folder /
      ("level-" + std::to_string(LevelController::GetCurrentLevel()) + "-" + stamp + ".replay");
  std::string why;
  if (ec || !recorder.Write(file, world.FrameCount(), why)) {
    Log::Warn("cannot save the replay: " + (ec ? ec.message() : why));
    return std::nullopt;
  }
  Log::Info("replay saved to " + file.string());
  return file.string();
}

// The window's place between runs, kept with the settings.
constexpr const char* WINDOW_KEYS[4] = {"window_x", "window_y", "window_width", "window_height"};

std::optional<ScreenRect> RememberedWindow() {
  for (const char* key : WINDOW_KEYS) {
    if (!CPlayerPrefs::HasKey(key)) {
      return std::nullopt;
    }
  }
  const ScreenRect r{CPlayerPrefs::GetInt(WINDOW_KEYS[0]), CPlayerPrefs::GetInt(WINDOW_KEYS[1]),
                     CPlayerPrefs::GetInt(WINDOW_KEYS[2]), CPlayerPrefs::GetInt(WINDOW_KEYS[3])};
  // A tampered size is no place to open at; the fitting keeps it on a display.
  if (r.width < 64 || r.height < 64 || r.width > 16384 || r.height > 16384) {
    return std::nullopt;
  }
  return r;
}

void RememberWindow(const ScreenRect& windowed, bool fullscreen) {
  const int values[4] = {windowed.x, windowed.y, windowed.width, windowed.height};
  for (int i = 0; i < 4; ++i) {
    CPlayerPrefs::SetInt(WINDOW_KEYS[i], values[i]);
  }
  CPlayerPrefs::SetBool(ButtonFullScreenToggle::FULL_SCREEN_KEY, fullscreen);
}

// The content folder the player named, or the first whole one where an installed or a
// developer's build keeps it. Says what is missing when there is none.
bool ChooseContentFolder(const std::string& named) {
  auto report = [](const std::vector<std::string>& missing) {
    std::string list;
    for (const std::string& part : missing) {
      list += (list.empty() ? "" : ", ") + part;
    }
    std::fprintf(stderr, "orbchain: the game's content is missing: %s\n", list.c_str());
  };
  if (!named.empty()) {
    const std::vector<std::string> missing = MissingContent(named);
    if (!missing.empty()) {
      report(missing);
      return false;
    }
    SetContentFolder(named);
    return true;
  }
  std::error_code ec;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::vector<std::string> firstMissing;
  for (const std::filesystem::path& candidate : ContentCandidates(executable)) {
    const std::vector<std::string> missing = MissingContent(candidate);
    if (missing.empty()) {
      SetContentFolder(candidate);
      return true;
    }
    if (firstMissing.empty()) {
      firstMissing = missing;
    }
  }
  report(firstMissing.empty() ? std::vector<std::string>{"no content folder (--content DIR)"}
                              : firstMissing);
  return false;
}

}  // namespace

int RunGame(const Options& asked) {
  // A replay brings its own seed, size, level and input.
  Options options = asked;
  std::optional<Replay> replay;
  if (!asked.replay.empty()) {
    replay.emplace();
    if (std::string error; !LoadReplay(asked.replay, *replay, error)) {
      std::fprintf(stderr, "orbchain: %s\n", error.c_str());
      return 2;
    }
    options.seed = replay->start.seed;
    options.width = replay->start.width;
    options.height = replay->start.height;
    options.sizeGiven = true;
    options.level = replay->start.level;
    options.levelFile = replay->start.levelFile;
    if (!options.frames) {
      options.frames = replay->frames;
    }
  }
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("orbchain %s\n", ORB_VERSION);
    return 0;
  }
  Script script;
  if (replay) {
    script = std::move(replay->script);
  } else if (!options.script.empty()) {
    std::string error;
    if (!Script::Load(options.script, script, error)) {
      std::fprintf(stderr, "orbchain: %s\n", error.c_str());
      return 2;
    }
  }
  if (!ChooseContentFolder(options.contentDir)) {
    return 1;
  }
  // SDL and the libraries below it are loaded only for a window or a screenshot.
  const WindowModule* window = nullptr;
  if (!options.headless || !options.screenshot.empty()) {
    std::string why;
    window = LoadWindowModule(why);
    if (!window) {
      std::fprintf(stderr, "orbchain: %s\n", why.c_str());
      return 1;
    }
  }
  // A window's sound is synthesized beside start-up; its services play silent until it is
  // handed over. A headless run plays nothing, so nothing is synthesized. Nothing is heard
  // before the first frame shows, so the synthesis (and the threads it starts, which inherit
  // the priority) gives way to the start-up work on a machine with few cores.
  std::future<SoundBank> sounds;
  if (!options.headless) {
    sounds = std::async(std::launch::async, [] {
      constexpr int BACKGROUND_NICENESS = 10;
      setpriority(PRIO_PROCESS, id_t(gettid()), BACKGROUND_NICENESS);
      return SoundBank::Synthesize();
    });
  }
  std::string error;
  if (!GameSettings::LoadFrom(ContentFolder() / "settings.json", error)) {
    std::fprintf(stderr, "orbchain: %s\n", error.c_str());
    return 1;
  }
  if (!OpenSaveData(options, window)) {
    return 1;
  }
  if (replay) {
    if (std::string why; !PrefStore::Instance().LoadText(
            replay->start.prefs.empty() ? PrefStore().Text() : replay->start.prefs, why)) {
      std::fprintf(stderr, "orbchain: %s: the save data it began with is broken: %s\n",
                   asked.replay.c_str(), why.c_str());
      return 2;
    }
  }

  // The colour-blind symbols: a flag changes the stored choice, which applies from then on.
  if (options.colorSymbols) {
    CPlayerPrefs::SetBool(COLOR_SYMBOLS_KEY, *options.colorSymbols);
  }
  ColorSymbols::enabled = CPlayerPrefs::GetBool(COLOR_SYMBOLS_KEY, false);
  // A headless run shows its balls only in the screenshot, when it writes one.
  Sphere::spinDrawn = !options.headless || !options.screenshot.empty();
  if (options.screenShake) {
    ScreenShake::SetEnabled(*options.screenShake);
  }

  // What a replay of this session starts from: the save data once the flags have changed it.
  // A player's windowed session is always kept, so the level-complete dialog can save it.
  const std::filesystem::path dataFolder = SaveFile(options, window).parent_path();
  const bool shelved = !options.headless && options.replay.empty() && !dataFolder.empty();
  const std::string startPrefs =
      options.record.empty() && !shelved ? "" : PrefStore::Instance().Text();

  World world(options.seed);
  world.screenWidth = options.width;
  world.screenHeight = options.height;
  RegisterGameTemplates(world.templates());
  RegisterScenes(world.scenes());

  // Ads load in real time for a player; headless runs count their load time in frames, so no
  // thread timing changes what a run does.
  if (!options.headless) {
    HouseAds::clock = AdLoadWorker::Clock::RealTime;
  }
  // The services outlive scene loads: sound, music, the event hub, advertising and the fader.
  RegisterServiceTemplate(world.templates());
  world.Instantiate(SERVICES);

  // A level asked for on the command line starts at once; otherwise the game opens at home.
  if (options.level || !options.levelFile.empty()) {
    PlayLaunch launch;
    launch.level = options.level;
    launch.levelFile = options.levelFile;
    if (!LaunchPlayScene(world, launch, &error)) {
      if (replay) {
        std::fprintf(stderr, "orbchain: %s: replay line %d: %s\n", asked.replay.c_str(),
                     replay->levelLine, error.c_str());
        return 2;
      }
      std::fprintf(stderr, "orbchain: %s\n", error.c_str());
      return 1;
    }
  } else {
    world.LoadSceneNow(HOME_SCENE);
  }

  // The game's art, painted once and shared by the window and the screenshot.
  ImageStore images;
  int status = 0;
  std::optional<ReplayRecorder> recorder;
  if (!options.record.empty() || shelved) {
    ReplayStart start;
    start.seed = options.seed;
    start.width = options.width;
    start.height = options.height;
    start.level = options.level;
    start.levelFile = options.levelFile;
    start.prefs = startPrefs;
    recorder.emplace(world, start);
  }
  if (shelved) {
    ReplayShelf::save = [&recorder, &world, folder = dataFolder / "replays"] {
      return ShelveReplay(*recorder, world, folder);
    };
  }
  StepDriver driver(options, script, recorder ? &*recorder : nullptr);
  if (options.headless) {
    status = RunHeadless(world, options, driver);
  } else {
    // Only a player at a window can be sent to a web page.
    CUtils::linkOpener = window->openWebLink;
    // The audio device lives only as long as the window and goes before the world. It opens
    // once the first frame shows: the window need not wait for the sound server.
    std::unique_ptr<SdlAudio, void (*)(SdlAudio*)> audio(nullptr, window->closeAudio);
    RunOptions run;
    run.width = options.width;
    run.height = options.height;
    run.fullscreen = options.fullscreen || ButtonFullScreenToggle::Stored();
    if (!options.sizeGiven) {
      run.remembered = RememberedWindow();
    }
    run.onClose = RememberWindow;
    run.printStats = options.stats;
    run.maxFrames = options.frames ? *options.frames : -1;
    run.beforeStep = [&driver, &sounds](World& w) {
      if (sounds.valid() && sounds.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        sounds.get().SupplyServices();
      }
      driver.Before(w);
    };
    run.afterStep = [&driver](World& w) { return driver.After(w); };
    run.afterFirstFrame = [&audio, &world, window] { audio.reset(window->openAudio(world.audio)); };
    // While the window opens the balls' art is painted, and the save data written: the first
    // scene's visit was counted as it loaded, and the save as it starts then finds nothing
    // left to write. Nothing else touches the art store or the save data meanwhile.
    run.prepare = [&images] {
      std::future<bool> saved =
          std::async(std::launch::async, [] { return PrefStore::Instance().Save(); });
      images.Shared<BallArt>();
      saved.get();
    };
    status = window->runWindowed(world, images, run);
  }
  driver.PrintSummary(world);
  WriteOutputs(world, images, options, window);
  ReplayShelf::save = {};
  if (recorder && !options.record.empty()) {
    if (std::string why; !recorder->Write(options.record, world.FrameCount(), why)) {
      std::fprintf(stderr, "orbchain: %s\n", why.c_str());
      status = status ? status : 1;
    }
  }
  PrefStore::Instance().Save();
  return status;
}
