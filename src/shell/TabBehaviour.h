#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"

// A row of tabs: each tab has a button, a content and a "selected" look; exactly the chosen
// tab's content and look are active.
class TabBehaviour : public Behaviour {
 public:
  // Parallel lists, one entry per tab.
  std::vector<Ref<GameObject>> tabButtons;
  std::vector<Ref<GameObject>> tabContents;
  std::vector<Ref<GameObject>> tabNameObjects;
  std::vector<Ref<GameObject>> selectedTabs;
  std::vector<std::string> tabName;
  int currentTab = 0;

  // The tab whose content is active when the control starts.
  void Start() override;
  // Clicks, then selects tab `index` and unselects every other one.
  void SetCurrentTab(int index);
};
