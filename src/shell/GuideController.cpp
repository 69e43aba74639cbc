/*
 * Looks up the scene's hints by type to show, query or complete them. Questions about a single
 * type walk the world's hints directly, whereas completing hints and asking whether any is showing
 * first rebuild `guides`. Show acts on the first match, Done on each match.
 */
#include "shell/GuideController.h"

#include "engine/World.h"

void GuideController::Awake() {
  instance = this;
}

void GuideController::UpdateList() {
  guides.clear();
  for (Guide* guide : Guide::InWorld(world())) {
    guides.emplace_back(guide);
  }
}

Guide* GuideController::GetGuide(Guide::Type type) {
  // Asked every frame: the hints as they stand, without building the list of handles.
  for (Guide* guide : Guide::InWorld(world())) {
    if (guide->type == type) {
      return guide;
    }
  }
  return nullptr;
}

void GuideController::Show(Guide::Type type) {
  // In a scene without such a hint this does nothing.
  if (Guide* guide = GetGuide(type)) {
    guide->Show();
  }
}

bool GuideController::IsShowing() {
  UpdateList();
  for (const Ref<Guide>& guide : guides) {
    if (guide && guide->IsContentActive()) {
      return true;
    }
  }
  return false;
}

bool GuideController::IsShowing(Guide::Type type) {
  const Guide* guide = GetGuide(type);
  return guide && guide->IsContentActive();
}

void GuideController::Done(Guide::Type type) {
  UpdateList();
  for (const Ref<Guide>& guide : guides) {
    if (guide && guide->type == type) {
      guide->Done();
    }
  }
}
