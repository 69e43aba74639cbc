#pragma once

// Stored level progress: the level to play, the highest unlocked level and each level's stars.
class LevelController {
 public:
  // The levels come in worlds of ten, each with its own board and music: world 0 holds levels
  // 1 to 10, world 1 levels 11 to 20, and so on.
  static constexpr int LEVELS_PER_WORLD = 10;
  static constexpr int WorldOf(int level) { return level < 1 ? 0 : (level - 1) / LEVELS_PER_WORLD; }
  static constexpr int FirstLevelOf(int world) { return 1 + world * LEVELS_PER_WORLD; }

  static int GetCurrentLevel();  // default 1
  static void SetCurrentLevel(int level);
  static int GetUnlockLevel();  // default 1
  static void SetUnlockLevel(int level);
  static int GetNumStar(int level, int defaultStar);
  // Keeps the best result: a level's stars never decrease.
  static void SetNumStar(int level, int value);
  // Whether the player has won any level yet (default false); set by every win.
  static bool HasWonALevel();
  static void SetWonALevel();
};
