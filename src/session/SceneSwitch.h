#pragma once

class World;

// Scene changes asked for by the dialogs. A build index the game has no scene for is logged
// and ignored, so a button never leaves the world empty.
class SceneSwitch {
 public:
  static constexpr int HOME = 0;
  static constexpr int MAP = 1;
  static constexpr int PLAY = 2;

  SceneSwitch() = delete;

  static bool Has(const World& world, int buildIndex);
  // Loads the scene at the end of this frame.
  static void Load(World& world, int buildIndex);
  // Loads the active scene again.
  static void Reload(World& world);
};
