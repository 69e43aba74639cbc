#include "session/BackgroundChanger.h"

#include "session/SpriteDisplay.h"
#include "shell/LevelController.h"

void BackgroundChanger::Start() {
  const int k = GetLevelIndex(LevelController::GetCurrentLevel());
  SpriteDisplay* shown = image.Get();
  if (shown && k < int(sprites.size())) {
    shown->sprite = sprites[std::size_t(k)];
  }
}

int BackgroundChanger::GetLevelIndex(int level) const {
  for (int i = int(levelIndexes.size()) - 1; i >= 0; --i) {
    if (levelIndexes[std::size_t(i)] <= level) {
      return i;
    }
  }
  return 0;
}
