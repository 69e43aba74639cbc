#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/World.h"
#include "shell/CUtils.h"

// Build indexes of the game's scenes.
inline constexpr int HOME_SCENE = CUtils::HOME_SCENE;
inline constexpr int MAP_SCENE = CUtils::MAP_SCENE;
inline constexpr int PLAY_SCENE = CUtils::PLAY_SCENE;

// Registers the game's scenes by build index: 0 home, 1 the level map, 2 play.
void RegisterScenes(SceneRegistry& scenes);
// Fills an empty world with the play scene: the template registry, the session controller
// and the parent of the path controllers. The level starts on the next frame.
void BuildPlayScene(World& world);

// Which level the play scene starts with: a record file, a level number, or (neither) the
// stored current level.
struct PlayLaunch {
  std::optional<int> level;
  std::filesystem::path levelFile;
};

// Loads the level's record, checks that its board and path set exist, and loads the play
// scene now with that record; the chains start when the world steps. False with one message
// in *error (when given) if the record cannot be used; the world is then left as it was.
bool LaunchPlayScene(World& world, const PlayLaunch& launch, std::string* error);
