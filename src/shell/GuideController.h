#pragma once

#include <vector>

#include "engine/Instance.h"
#include "engine/Object.h"
#include "shell/Guide.h"

// Finds the scene's hints and acts on them by type.
class GuideController : public Behaviour {
 public:
  static inline Instance<GuideController> instance;

  void Awake() override;

  // The hints found by the last UpdateList.
  std::vector<Ref<Guide>> guides;

  // Every active hint of the scene, in creation order.
  void UpdateList();
  // After UpdateList, the first hint of that type, or none.
  Guide* GetGuide(Guide::Type type);
  void Show(Guide::Type type);
  // After UpdateList, whether any hint is on screen.
  bool IsShowing();
  // Whether the first hint of that type is on screen; false when there is none.
  bool IsShowing(Guide::Type type);
  // After UpdateList, completes every hint of that type.
  void Done(Guide::Type type);
};
