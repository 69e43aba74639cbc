#pragma once

#include <functional>
#include <string>

// What game code may ask of the program around it: to quit, to open a web link, or to go full
// screen. The platform installs the link opener and the window switcher and polls the quit
// request; without a platform (headless runs, tests) a quit is only recorded and a link is
// written to the log.
class Application {
 public:
  Application() = delete;

  // Asks the program to end after the current frame.
  static void Quit();
  static bool IsQuitRequested();
  // Forgets an earlier request (a new run in the same process).
  static void ClearQuitRequest();

  // Opens a link in the system's browser (store pages, the rating page).
  static void OpenUrl(const std::string& url);
  // Replaces the link opener; an empty function restores logging only.
  using UrlOpener = std::function<void(const std::string&)>;
  static void SetUrlOpener(UrlOpener opener);

  // Full screen or windowed. Without a platform only the choice is recorded.
  static void SetFullscreen(bool fullscreen);
  static bool IsFullscreen();
  // Replaces what switches the window; an empty function records the choice only.
  using FullscreenSwitcher = std::function<void(bool)>;
  static void SetFullscreenSwitcher(FullscreenSwitcher switcher);
};
