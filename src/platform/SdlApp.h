#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/RunStats.h"
#include "platform/WindowFit.h"

class ImageStore;
class World;

// Which SDL renderer draws the window. The game's art is cached so that nothing is rotated
// or scaled per ball, which suits SDL's software renderer: on these machines it starts in
// half the time and a quarter of the memory of OpenGL and keeps up at 1080 x 1920.
enum class RenderBackend {
  Software,     // SDL's software renderer straight to the window surface
  Accelerated,  // the system's accelerated renderer, software when there is none
};

struct RunOptions {
  std::string title = "orbchain";
  int width = 540;  // window size in screen points (portrait)
  int height = 960;
  bool fullscreen = false;
  // Where the window stood when it last closed, if known; a new window fits the screen it
  // opens on either way.
  std::optional<ScreenRect> remembered;
  bool vsync = true;
  RenderBackend backend = RenderBackend::Software;
  // Logic frames to run before returning; negative runs until the window closes or the game
  // asks to quit.
  std::int64_t maxFrames = -1;
  // Prints the run's figures (RunStats::Format) to standard output at the end.
  bool printStats = false;
  // Called before each logic step (timed input, the built-in player) and after it; the run
  // ends when afterStep returns false.
  std::function<void(World&)> beforeStep;
  std::function<bool(World&)> afterStep;
  // Work for the first frame that needs neither SDL nor the world (painting shared art): done
  // on a helper thread while the window opens, and finished before anything is drawn.
  std::function<void()> prepare;
  // Work that can wait until the first frame shows (opening the sound device): done once,
  // right after that frame is presented.
  std::function<void()> afterFirstFrame;
  // Told at the end where the window stood while windowed and whether it was full screen.
  std::function<void(const ScreenRect& windowed, bool fullscreen)> onClose;
};

// Opens the window and runs the world: 60 logic frames a second (at most 5 to catch up per
// drawn frame), drawing once per presented frame. Mouse and touch reach world.input as one
// pointer in screen points, Escape and the Android back key as the back key; F11 or Alt+Enter
// toggles full screen; minimising or losing focus pauses the application. Returns the exit
// code: 0 when the window closed, the game quit or the frame limit was reached, 1 when SDL
// could not open a window. The window draws the art kept in `images`. `stats`, when given,
// receives the run's figures.
int RunWindowed(World& world, ImageStore& images, const RunOptions& options,
                RunStats* stats = nullptr);
