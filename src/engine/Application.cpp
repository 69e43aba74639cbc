#include "engine/Application.h"

#include <utility>

#include "engine/Log.h"

namespace {

bool quitRequested = false;
Application::UrlOpener urlOpener;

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
