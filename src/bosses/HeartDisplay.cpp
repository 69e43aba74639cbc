/*
 * Counts a boss's heart units and shows them as fill widths. Build comes first, since Hit and
 * Refill use the `health` and `maxWidth` it sets.
 */
#include "bosses/HeartDisplay.h"

#include <algorithm>

namespace {

HeartFill* FillOf(GameObject* heart) {
  if (!heart || heart->Children().empty()) {
    return nullptr;
  }
  return heart->Children().front()->GetComponent<HeartFill>();
}

}  // namespace

void HeartDisplay::Build(GameObject* hud, int unitsPerHeart) {
  // At least 1, because Hit divides by it.
  health = std::max(1, unitsPerHeart);
  masks.clear();
  if (hud) {
    for (GameObject* heart : hud->Children()) {
      masks.emplace_back(FillOf(heart));
    }
  }
  heartCount = int(masks.size());
  heartRemain = heartCount * health;
  maxWidth = !masks.empty() && masks.front() ? masks.front()->width : 0;
}

bool HeartDisplay::Hit() {
  --heartRemain;
  // Past zero the heart number would truncate to 0 and then fall below it: the first heart
  // stays empty instead.
  const int units = std::max(0, heartRemain);
  // With 3 hearts of 4 units, the first hit leaves 11: index 11 / 4 = 2 and 11 % 4 = 3, so the
  // third heart drops to three quarters. The clamp matters after a Refill with more units than the
  // hearts hold; with no hearts it gives -1, which the next test rejects.
  const int index = std::min(units / health, heartCount - 1);
  if (index >= 0 && index < int(masks.size())) {
    if (HeartFill* fill = masks[index].Get()) {
      const int left = heartRemain < 0 ? 0 : units % health;
      fill->width = maxWidth * float(left) / float(health);
    }
  }
  return heartRemain == 0;
}

float HeartDisplay::WidthOf(int index) const {
  if (index < 0 || index >= int(masks.size()) || !masks[index]) {
    return 0;
  }
  return masks[index]->width;
}

void HeartDisplay::Refill(int units) {
  // Taken as given, not limited to heartCount * health.
  heartRemain = units;
  for (const Ref<HeartFill>& mask : masks) {
    if (HeartFill* fill = mask.Get()) {
      fill->width = maxWidth;
    }
  }
}
