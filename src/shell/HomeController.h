#pragma once

#include "engine/Instance.h"
#include "shell/BaseController.h"

// The home scene's controller: the scene name "Home" and the home track.
class HomeController : public BaseController {
 public:
  HomeController();
};

// The first scene's own start-up: the stored version strings, and the back key's quit question.
class FirstSceneController : public Behaviour {
 public:
  static inline Instance<FirstSceneController> instance;

  void Awake() override;
  void Update() override;
};
