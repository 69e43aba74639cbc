/*
 * Picks a background index from the current level and leaves the image alone when no sprite
 * matches.
 */
#include "session/BackgroundChanger.h"

#include "session/SpriteDisplay.h"
#include "shell/LevelController.h"

void BackgroundChanger::Start() {
  SpriteDisplay* shown = image.Get();
  if (const std::string* sprite = CurrentSprite(); shown && sprite) {
    shown->sprite = *sprite;
  }
}

const std::string* BackgroundChanger::CurrentSprite() const {
  const int k = GetLevelIndex(LevelController::GetCurrentLevel());
  return k < int(sprites.size()) ? &sprites[std::size_t(k)] : nullptr;
}

int BackgroundChanger::GetLevelIndex(int level) const {
  // Scanning from the end finds the highest entry not above the level: with 1, 11, 21, level 15
  // gives 1.
  for (int i = int(levelIndexes.size()) - 1; i >= 0; --i) {
    if (levelIndexes[std::size_t(i)] <= level) {
      return i;
    }
  }
  return 0;
}
