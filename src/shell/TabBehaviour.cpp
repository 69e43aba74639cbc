/*
 * Keeps currentTab and the visible tab in step: at start the index is read from the first content
 * that is already active, and later a selection drives the contents and looks.
 */
#include "shell/TabBehaviour.h"

#include "shell/Sound.h"

namespace {

void SetActive(const std::vector<Ref<GameObject>>& objects, std::size_t i, bool active) {
  if (i < objects.size()) {
    if (GameObject* obj = objects[i].Get()) {
      obj->SetActive(active);
    }
  }
}

}  // namespace

void TabBehaviour::Start() {
  for (std::size_t i = 0; i < tabContents.size(); ++i) {
    if (const GameObject* content = tabContents[i].Get(); content && content->ActiveSelf()) {
      currentTab = int(i);
      return;
    }
  }
}

void TabBehaviour::SetCurrentTab(int index) {
  Sound::PlayButtonIfPresent();
  currentTab = index;
  // The button count sets the range, so an index outside it turns these tabs off.
  for (std::size_t i = 0; i < tabButtons.size(); ++i) {
    const bool selected = int(i) == index;
    SetActive(tabContents, i, selected);
    SetActive(selectedTabs, i, selected);
  }
}
