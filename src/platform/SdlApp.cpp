#include "platform/SdlApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "platform/PadKeys.h"
#include "platform/Renderer.h"
#include "platform/SdlCanvas.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double STEP_SECONDS = 1.0 / World::FRAMES_PER_SECOND;
// More catch-up than this per drawn frame only makes a slow machine slower.
constexpr int MAX_STEPS_PER_FRAME = 5;

// Owns SDL's video subsystem and the gamepads' for the run.
class VideoSession {
 public:
  VideoSession() : ok_(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
  ~VideoSession() {
    if (pads_) {
      SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (ok_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
  }
  VideoSession(const VideoSession&) = delete;
  VideoSession& operator=(const VideoSession&) = delete;
  bool ok() const { return ok_; }
  // Gamepads are a bonus: the game plays on without them. Looking for them can wait for the
  // first frame; those already plugged in are announced as if just plugged.
  void StartPads() {
    if (!pads_) {
      pads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
  }

 private:
  bool ok_;
  bool pads_ = false;
};

// Xlib reads the locale's whole compose table (thousands of lines) when SDL opens its input
// method, a third of the video start. The game takes no typed text, so while the window opens
// an empty table stands in, unless the player chose a compose file; the setting is gone before
// the game runs, so programs it starts (a browser) never inherit it.
class ComposeTableLeftOut {
 public:
  ComposeTableLeftOut() : set_(std::getenv(VARIABLE) == nullptr) {
    if (set_) {
      setenv(VARIABLE, "/dev/null", 0);
    }
  }
  ~ComposeTableLeftOut() {
    if (set_) {
      unsetenv(VARIABLE);
    }
  }
  ComposeTableLeftOut(const ComposeTableLeftOut&) = delete;
  ComposeTableLeftOut& operator=(const ComposeTableLeftOut&) = delete;

 private:
  static constexpr const char* VARIABLE = "XCOMPOSEFILE";
  bool set_;
};

SDL_Renderer* CreateRenderer(SDL_Window* window, const RunOptions& options) {
  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (options.backend == RenderBackend::Accelerated) {
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync)) {
      return r;
    }
  }
  // Without this hint SDL quietly puts the "software" window surface on OpenGL, which costs
  // start-up time and memory for nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Turns SDL events into the world's input and the run's state.
class EventPump {
 public:
  explicit EventPump(World& world) : world_(world) {}
  ~EventPump() {
    for (const auto& [id, pad] : pads_) {
      SDL_GameControllerClose(pad);
    }
  }
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  bool quit = false;
  bool minimised = false;
  bool redraw = true;  // the window needs drawing even without a new step

  void Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      Handle(e);
    }
    FlushMove();
  }

  // Waits a little for any event; used while minimised.
  void Wait() {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) {
      Handle(e);
      Poll();
    }
  }

 private:
  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_WINDOWEVENT:
        HandleWindow(e.window);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        background_ = true;
        UpdatePause();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        UpdatePause();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        HandleKey(e.key);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        OpenPad(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        padKeys_.Button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_CONTROLLERAXISMOTION:
        padKeys_.Axis(e.caxis.axis, e.caxis.value);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; their copies as mouse events are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID) {
          break;
        }
        if (e.button.button == SDL_BUTTON_LEFT) {
          Press(e.type == SDL_MOUSEBUTTONDOWN, float(e.button.x), float(e.button.y));
        } else if (e.button.button == SDL_BUTTON_RIGHT && e.type == SDL_MOUSEBUTTONDOWN) {
          FlushMove();
          world_.input.SecondaryClick();
        }
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
          const float notches = float(e.wheel.y);
          world_.input.Wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
          Motion(SDL_FPoint{float(e.motion.x), float(e.motion.y)});
        }
        break;
      case SDL_FINGERDOWN:
        if (!finger_) {
          finger_ = e.tfinger.fingerId;
          Press(true, e.tfinger.x * world_.screenWidth, e.tfinger.y * world_.screenHeight);
        }
        break;
      case SDL_FINGERMOTION:
        if (finger_ == e.tfinger.fingerId) {
          pendingMove_ =
              SDL_FPoint{e.tfinger.x * world_.screenWidth, e.tfinger.y * world_.screenHeight};
        }
        break;
      case SDL_FINGERUP:
        if (finger_ == e.tfinger.fingerId) {
          finger_.reset();
          Press(false, e.tfinger.x * world_.screenWidth, e.tfinger.y * world_.screenHeight);
        }
        break;
      default:
        break;
    }
  }

  void HandleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        world_.screenWidth = std::max(1, w.data1);
        world_.screenHeight = std::max(1, w.data2);
        redraw = true;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        redraw = true;
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        minimised = true;
        UpdatePause();
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
        minimised = false;
        redraw = true;
        UpdatePause();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        unfocused_ = true;
        UpdatePause();
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        unfocused_ = false;
        UpdatePause();
        break;
      default:
        break;
    }
  }

  // The keys the game itself reacts to; the window's own keys are handled before.
  static std::optional<Input::Key> GameKey(SDL_Keycode key) {
    using Key = Input::Key;
    switch (key) {
      case SDLK_PAGEUP:
        return Key::PageUp;
      case SDLK_PAGEDOWN:
        return Key::PageDown;
      case SDLK_HOME:
        return Key::Home;
      case SDLK_END:
        return Key::End;
      case SDLK_SPACE:
        return Key::Space;
      case SDLK_LEFT:
        return Key::Left;
      case SDLK_RIGHT:
        return Key::Right;
      case SDLK_UP:
        return Key::Up;
      case SDLK_DOWN:
        return Key::Down;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        return Key::Enter;
      case SDLK_TAB:
        return Key::Tab;
      default:
        return std::nullopt;
    }
  }

  void HandleKey(const SDL_KeyboardEvent& k) {
    if (k.repeat) {
      return;  // a held key is the game's to repeat
    }
    const SDL_Keycode key = k.keysym.sym;
    if (k.type == SDL_KEYUP) {
      if (const std::optional<Input::Key> game = GameKey(key)) {
        world_.input.KeyRelease(*game);
      }
      return;
    }
    switch (key) {
      case SDLK_ESCAPE:
      case SDLK_AC_BACK:
        world_.input.BackKey();
        return;
      case SDLK_F11:
        Application::SetFullscreen(!Application::IsFullscreen());
        return;
      case SDLK_RETURN:
        if (k.keysym.mod & KMOD_ALT) {
          Application::SetFullscreen(!Application::IsFullscreen());
          return;
        }
        break;
      default:
        break;
    }
    if (const std::optional<Input::Key> game = GameKey(key)) {
      world_.input.KeyPress(*game);
    }
  }

  // Hot-plugging: a pad is opened when it arrives (also those present at start) and closed
  // when it leaves. ADDED names a device index, REMOVED an instance id.
  void OpenPad(int deviceIndex) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
      pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    } else {
      Log::Warn(std::string("a game controller could not be opened: ") + SDL_GetError());
    }
  }

  void ClosePad(SDL_JoystickID id) {
    const auto found = pads_.find(id);
    if (found != pads_.end()) {
      SDL_GameControllerClose(found->second);
      pads_.erase(found);
      padKeys_.ReleaseAll();
    }
  }

  void Press(bool down, float x, float y) {
    FlushMove();
    if (down) {
      SDL_CaptureMouse(SDL_TRUE);  // a release outside the window still ends the press
      world_.input.PointerDown(x, y);
    } else {
      SDL_CaptureMouse(SDL_FALSE);
      world_.input.PointerUp(x, y);
    }
  }

  // The window reports where a resting mouse is when it opens under it; only a mouse that then
  // moves is the player's.
  void Motion(const SDL_FPoint& at) {
    if (!restingMouse_) {
      restingMouse_ = at;
      return;
    }
    if (moved_ || at.x != restingMouse_->x || at.y != restingMouse_->y) {
      moved_ = true;
      pendingMove_ = at;
    }
  }

  // Many motion events can arrive between two frames; only the last position matters.
  void FlushMove() {
    if (pendingMove_) {
      world_.input.PointerMove(pendingMove_->x, pendingMove_->y);
      pendingMove_.reset();
    }
  }

  void UpdatePause() {
    const bool paused = minimised || unfocused_ || background_;
    if (paused != paused_) {
      paused_ = paused;
      world_.SetApplicationPaused(paused);
    }
  }

  World& world_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  PadKeys padKeys_{world_.input};
  std::optional<SDL_FingerID> finger_;
  std::optional<SDL_FPoint> pendingMove_;
  std::optional<SDL_FPoint> restingMouse_;
  bool moved_ = false;
  bool unfocused_ = false;
  bool background_ = false;
  bool paused_ = false;
};

double MillisecondsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The window's place on the desktop: the remembered one, or the asked-for size centred, fitted
// to the free area of the display it lands on.
ScreenRect OpeningPlace(const RunOptions& options) {
  std::vector<ScreenRect> usable;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) {
      usable.push_back({r.x, r.y, r.w, r.h});
    }
  }
  const ScreenRect wanted = options.remembered.value_or(
      ScreenRect{0, 0, std::max(1, options.width), std::max(1, options.height)});
  return FitWindow(usable, wanted, options.remembered.has_value());
}

// Where the window stands while windowed, in screen points.
ScreenRect WindowedPlace(SDL_Window* window) {
  ScreenRect r;
  SDL_GetWindowPosition(window, &r.x, &r.y);
  SDL_GetWindowSize(window, &r.width, &r.height);
  return r;
}

}  // namespace

int RunWindowed(World& world, ImageStore& images, const RunOptions& options, RunStats* statsOut) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Set and unset while no other thread of ours may read the environment.
  std::optional<ComposeTableLeftOut> compose;
  compose.emplace();
  // While the window opens, helpers make what the first frame needs: the canvas's font file,
  // and its art and then the caller's in the art store. Their futures wait for them on every
  // way out of here.
  std::future<std::string> fontFile = std::async(std::launch::async, SdlCanvas::FindFont);
  std::future<void> prepared = std::async(std::launch::async, [&images, &options] {
    SdlCanvas::PaintArt(images);
    if (options.prepare) {
      options.prepare();
    }
  });
  VideoSession video;
  if (!video.ok()) {
    std::fprintf(stderr, "orbchain: cannot start SDL video: %s\n", SDL_GetError());
    return 1;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  const ScreenRect place = OpeningPlace(options);
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
  if (!window) {
    std::fprintf(stderr, "orbchain: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* renderer = CreateRenderer(window, options);
  if (!renderer) {
    std::fprintf(stderr, "orbchain: cannot draw in the window: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  Log::Info(std::string("renderer: ") + (info.name ? info.name : "unknown"));

  // The windowed place is remembered, not the full-screen one, so leaving full screen at the
  // next start gives the window back as it was.
  ScreenRect windowed = options.fullscreen ? place : WindowedPlace(window);
  RunStats stats;
  stats.frameMs.reserve(1 << 14);
  Application::ClearQuitRequest();
  Application::SetUrlOpener([](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
      Log::Warn(std::string("cannot open the link: ") + SDL_GetError());
    }
  });
  Application::SetFullscreen(options.fullscreen);
  Application::SetFullscreenSwitcher([window](bool fullscreen) {
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Log::Warn(std::string("cannot change to full screen: ") + SDL_GetError());
    }
  });
  std::optional<std::string> font = fontFile.get();
  prepared.get();
  compose.reset();
  {
    SdlCanvas canvas(renderer, images, nullptr, std::move(font));
    Renderer drawer;
    EventPump events(world);
    SDL_GetWindowSize(window, &world.screenWidth, &world.screenHeight);

    // One step is due at once, so the first frame shows a started scene.
    double pending = STEP_SECONDS;
    Clock::time_point last = Clock::now();
    bool done = false;
    while (!done) {
      events.Poll();
      if (events.quit || Application::IsQuitRequested()) {
        break;
      }
      if (events.minimised) {
        events.Wait();
        last = Clock::now();  // no burst of catch-up steps after a restore
        continue;
      }
      const Clock::time_point now = Clock::now();
      pending += std::chrono::duration<double>(now - last).count();
      last = now;
      int steps = 0;
      while (pending >= STEP_SECONDS && steps < MAX_STEPS_PER_FRAME && !done) {
        if (options.beforeStep) {
          options.beforeStep(world);
        }
        world.Step();
        pending -= STEP_SECONDS;
        ++steps;
        ++stats.steps;
        done = (options.maxFrames >= 0 && stats.steps >= options.maxFrames) ||
               Application::IsQuitRequested() || (options.afterStep && !options.afterStep(world));
      }
      pending = std::min(pending, STEP_SECONDS);  // drop what could not be caught up

      // A frame shows new steps; without any (a fast display) only a damaged window redraws.
      if (steps > 0 || events.redraw) {
        const bool damaged = events.redraw;
        events.redraw = false;
        const Clock::time_point drawStart = Clock::now();
        int pixelWidth = 0, pixelHeight = 0;
        SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight);
        drawer.Draw(world, canvas, pixelWidth, pixelHeight);
        // A damaged (or new, or resized) window shows all of it; otherwise what changed.
        if (damaged || !canvas.PresentDrawnParts(window)) {
          SDL_RenderPresent(renderer);
        }
        stats.frameMs.push_back(MillisecondsBetween(drawStart, Clock::now()));
        if (!Application::IsFullscreen()) {
          windowed = WindowedPlace(window);
        }
        if (stats.startupMs < 0) {
          stats.startupMs = MillisecondsSinceProgramStart();
          video.StartPads();
          if (options.afterFirstFrame) {
            options.afterFirstFrame();
          }
        }
      }

      // Without vsync (software drawing, virtual displays) sleep until the next step is due.
      const double ahead =
          STEP_SECONDS - pending - std::chrono::duration<double>(Clock::now() - last).count();
      if (ahead > 0.0002) {
        std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
      }
    }
  }
  if (options.onClose) {
    options.onClose(windowed, Application::IsFullscreen());
  }
  Application::SetUrlOpener({});
  Application::SetFullscreenSwitcher({});
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);

  stats.peakMemoryKb = PeakMemoryKb();
  if (options.printStats) {
    std::fputs(stats.Format().c_str(), stdout);
    std::fflush(stdout);  // seen even if the process ends abruptly after the run
  }
  if (statsOut) {
    *statsOut = std::move(stats);
  }
  return 0;
}
