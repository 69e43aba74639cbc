#pragma once

#include <vector>

#include "engine/Object.h"

class UiRect;

// The score progress bar: its fill grows with the score toward the level's target, and each
// star threshold it passes shows its star mark and counts as one star.
class CProgress : public Behaviour {
 public:
  // Star thresholds as fractions of the target, in star order.
  std::vector<float> targetsPercent{0.3f, 0.6f, 1.0f};
  // The target score; the play session sets the level's at level start.
  float maxProgress = 1000;
  // Star marks, index-aligned with targetsPercent; each shows when its threshold is reached.
  std::vector<Ref<GameObject>> stars;
  std::vector<bool> reachTargets;
  // The fill, left-anchored: its width is the shown fraction of maxWidth.
  Ref<UiRect> rectransform;
  float maxWidth = 0;
  // The score shown by the bar.
  float current = 0;

  void Start() override;

  float Current() const { return current; }
  void SetCurrent(float value);
  // How many thresholds have been reached: the level's stars.
  int GetReachedTarget() const;
  void OnReachTarget(int index);

 private:
  void Refresh();
};
