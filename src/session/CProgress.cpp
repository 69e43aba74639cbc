/*
 * Turns progress into a fill width and marks each target the first time it is reached.
 */
#include "session/CProgress.h"

#include <algorithm>

#include "shell/UiRect.h"

void CProgress::Start() {
  rectransform.Reset(gameObject()->GetComponent<UiRect>());
  if (rectransform) {
    // The width found at start is the full bar that later fractions scale.
    maxWidth = rectransform->width;
  }
  reachTargets.assign(targetsPercent.size(), false);
  current = 0;
  Refresh();
}

void CProgress::SetCurrent(float value) {
  current = value;
  Refresh();
}

int CProgress::GetReachedTarget() const {
  return int(std::count(reachTargets.begin(), reachTargets.end(), true));
}

void CProgress::OnReachTarget(int index) {
  if (index < int(stars.size()) && stars[std::size_t(index)]) {
    stars[std::size_t(index)]->SetActive(true);
  }
}

void CProgress::Refresh() {
  // Avoids dividing by zero; the bar and targets stay as they are.
  if (maxProgress == 0) {
    return;
  }
  const float fraction = std::clamp(current / maxProgress, 0.0f, 1.0f);
  if (UiRect* fill = rectransform.Get()) {
    fill->width = fraction * maxWidth;
  }
  reachTargets.resize(targetsPercent.size(), false);
  for (std::size_t i = 0; i < targetsPercent.size(); ++i) {
    // Reached targets stay reached when progress falls: at 100 of 200, a 0.5 target is met for
    // good.
    if (!reachTargets[i] && fraction >= targetsPercent[i]) {
      OnReachTarget(int(i));
      reachTargets[i] = true;
    }
  }
}
