#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"

class SpriteDisplay;

// Puts the current level's background into an image when it starts: each background serves
// from its first level up to the next background's first level.
class BackgroundChanger : public Behaviour {
 public:
  Ref<SpriteDisplay> image;
  std::vector<std::string> sprites;
  // The first level of each background, ascending.
  std::vector<int> levelIndexes;

  void Start() override;

  // The background of the current level (what Start puts in), or null when there is none.
  const std::string* CurrentSprite() const;

  // The background of `level`: the last entry of levelIndexes at or below it, 0 when none.
  int GetLevelIndex(int level) const;
};
