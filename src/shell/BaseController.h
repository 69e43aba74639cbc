#pragma once

#include <string>

#include "engine/Object.h"
#include "shell/Music.h"

// Base of every scene's controller: makes sure the service object exists, counts the visit,
// keeps the save file current and starts the scene's music.
class BaseController : public Behaviour {
 public:
  // Template of the process-wide service object, copied when none exists yet; empty: none.
  std::string donotDestroyOnLoad;
  // Names the visit counter ("numof_enter_scene_" + sceneName).
  std::string sceneName;
  // Track of this scene; None leaves the music as it is.
  Music::Type music = Music::Type::None;
  // Visits of this scene ever, this one included.
  int numofEnterScene = 0;

  // Creation step: the service object, encrypted preferences, the visit count.
  void Awake() override;
  // Start step: saves the preferences, announces the scene and plays its track.
  void Start() override;
  // The process may be killed while paused, so progress is saved both ways.
  void OnApplicationPause(bool paused) override;
};
