#include "app/Game.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>

#include "app/Script.h"
#include "engine/Application.h"
#include "engine/ImageStore.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "observe/AutoPlayer.h"
#include "observe/Snapshot.h"
#include "platform/DataDir.h"
#include "platform/LinkOpener.h"
#include "platform/Offscreen.h"
#include "platform/SdlApp.h"
#include "platform/SdlAudio.h"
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
#include "shell/SwitchButtons.h"

namespace {

constexpr const char* COLOR_SYMBOLS_KEY = ButtonSymbolsToggle::COLOR_SYMBOLS_KEY;

// Where save data lives for this run: the folder asked for, else the user's data folder for
// a windowed game. A headless run without --data-dir keeps everything in memory, so scripted
// runs never touch a player's save.
std::filesystem::path SaveFile(const Options& options) {
  if (!options.dataDir.empty()) {
    return std::filesystem::path(options.dataDir) / "prefs.json";
  }
  if (options.headless) {
    return {};
  }
  const std::filesystem::path dir = DefaultDataDir();
  return dir.empty() ? std::filesystem::path{} : dir / "prefs.json";
}

bool OpenSaveData(const Options& options) {
  const std::filesystem::path file = SaveFile(options);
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

void WriteOutputs(World& world, ImageStore& images, const Options& options) {
  std::string error;
  if (!options.dumpState.empty() && !WriteSnapshot(world, options.dumpState, &error)) {
    std::fprintf(stderr, "orbchain: %s\n", error.c_str());
  }
  if (!options.dumpWaypoints.empty() && !WriteWaypointDump(world, options.dumpWaypoints, &error)) {
    std::fprintf(stderr, "orbchain: %s\n", error.c_str());
  }
  if (!options.screenshot.empty() &&
      !RenderToPng(world, images, options.width, options.height, options.screenshot, &error)) {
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
  StepDriver(const Options& options, Script& script) : options_(options), script_(script) {
    if (options.autoplay) {
      player_.emplace();
    }
  }

  void Before(World& world) {
    ApplyScript(world, script_, world.FrameCount() + 1);
    if (player_ && !endTime_) {
      player_->Act(world);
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

}  // namespace

int RunGame(const Options& options) {
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("orbchain %s\n", ORB_VERSION);
    return 0;
  }
  Script script;
  if (!options.script.empty()) {
    std::string error;
    if (!Script::Load(options.script, script, error)) {
      std::fprintf(stderr, "orbchain: %s\n", error.c_str());
      return 2;
    }
  }
  // A window's sound is synthesized beside start-up; its services play silent until it is
  // handed over. A headless run plays nothing, so nothing is synthesized.
  std::future<SoundBank> sounds;
  if (!options.headless) {
    sounds = std::async(std::launch::async, SoundBank::Synthesize);
  }
  std::string error;
  if (!GameSettings::LoadFrom(std::filesystem::path(ORB_CONTENT_DIR) / "settings.json", error)) {
    std::fprintf(stderr, "orbchain: %s\n", error.c_str());
    return 1;
  }
  if (!OpenSaveData(options)) {
    return 1;
  }

  // The colour-blind symbols: a flag changes the stored choice, which applies from then on.
  if (options.colorSymbols) {
    CPlayerPrefs::SetBool(COLOR_SYMBOLS_KEY, *options.colorSymbols);
  }
  ColorSymbols::enabled = CPlayerPrefs::GetBool(COLOR_SYMBOLS_KEY, false);
  if (options.screenShake) {
    ScreenShake::SetEnabled(*options.screenShake);
  }

  World world(options.seed);
  world.screenWidth = options.width;
  world.screenHeight = options.height;
  RegisterGameTemplates(world.templates());
  RegisterScenes(world.scenes());

  // The services outlive scene loads: sound, music, the event hub and the screen fader.
  RegisterServiceTemplate(world.templates());
  world.Instantiate(SERVICES);

  // A level asked for on the command line starts at once; otherwise the game opens at home.
  if (options.level || !options.levelFile.empty()) {
    PlayLaunch launch;
    launch.level = options.level;
    launch.levelFile = options.levelFile;
    if (!LaunchPlayScene(world, launch, &error)) {
      std::fprintf(stderr, "orbchain: %s\n", error.c_str());
      return 1;
    }
  } else {
    world.LoadSceneNow(HOME_SCENE);
  }

  // The game's art, painted once and shared by the window and the screenshot.
  ImageStore images;
  int status = 0;
  StepDriver driver(options, script);
  if (options.headless) {
    status = RunHeadless(world, options, driver);
  } else {
    // Only a player at a window can be sent to a web page.
    CUtils::linkOpener = OpenWebLink;
    // The audio device lives only as long as the window and goes before the world.
    SdlAudio audio(world.audio);
    RunOptions run;
    run.width = options.width;
    run.height = options.height;
    run.fullscreen = options.fullscreen || ButtonFullScreenToggle::Stored();
    run.printStats = options.stats;
    run.maxFrames = options.frames ? *options.frames : -1;
    run.beforeStep = [&driver, &sounds](World& w) {
      if (sounds.valid() && sounds.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        sounds.get().SupplyServices();
      }
      driver.Before(w);
    };
    run.afterStep = [&driver](World& w) { return driver.After(w); };
    status = RunWindowed(world, images, run);
  }
  driver.PrintSummary(world);
  WriteOutputs(world, images, options);
  PrefStore::Instance().Save();
  return status;
}
