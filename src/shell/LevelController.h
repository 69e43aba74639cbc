#pragma once

// Stored level progress: the level to play, the highest unlocked level and each level's stars.
class LevelController {
 public:
  static int GetCurrentLevel();  // default 1
  static void SetCurrentLevel(int level);
  static int GetUnlockLevel();  // default 1
  static void SetUnlockLevel(int level);
  static int GetNumStar(int level, int defaultStar);
  // Keeps the best result: a level's stars never decrease.
  static void SetNumStar(int level, int value);
};
