/*
 * Keeps the quit request, the fullscreen choice and the two platform callbacks in process-wide
 * variables behind static functions. Requests are recorded or logged first, then passed to a
 * callback if one is installed.
 */
#include "engine/Application.h"

#include <utility>

#include "engine/Log.h"

namespace {

bool quitRequested = false;
Application::UrlOpener urlOpener;
bool fullscreenOn = false;
Application::FullscreenSwitcher fullscreenSwitcher;

}  // namespace

void Application::Quit() {
  quitRequested = true;
}

bool Application::IsQuitRequested() {
  return quitRequested;
}

void Application::ClearQuitRequest() {
  quitRequested = false;
}

void Application::OpenUrl(const std::string& url) {
  Log::Info("open link: " + url);
  if (urlOpener) {
    urlOpener(url);
  }
}

void Application::SetUrlOpener(UrlOpener opener) {
  urlOpener = std::move(opener);
}

void Application::SetFullscreen(bool fullscreen) {
  // Stored before the call, so IsFullscreen already gives the new choice inside the switcher.
  fullscreenOn = fullscreen;
  if (fullscreenSwitcher) {
    fullscreenSwitcher(fullscreen);
  }
}

bool Application::IsFullscreen() {
  return fullscreenOn;
}

void Application::SetFullscreenSwitcher(FullscreenSwitcher switcher) {
  // Installing a switcher does not replay an earlier choice; it first runs at the next
  // SetFullscreen.
  fullscreenSwitcher = std::move(switcher);
}
