#pragma once

#include <functional>

#include "engine/Event.h"
#include "engine/Instance.h"
#include "engine/Object.h"

class Animator;

// The fade between scenes: the screen fades out, the next scene loads, and the new scene fades
// back in. Lives on the process-wide service object, so a fade outlasts the scene that started
// it. While its full-screen image is up it also swallows presses, so a second tap during a fade
// cannot start another scene change.
class ScreenFader : public Behaviour {
 public:
  static constexpr float DURATION = 0.37f;
  // The animator state of a fully faded-out screen, and the one on the way there.
  static constexpr const char* OUT_STATE = "ScreenFader_Out";
  static constexpr const char* FADING_OUT_STATE = "ScreenFader_FadingOut";

  static inline Instance<ScreenFader> instance;

  // Triggers "fade_out" and "fade_in"; taken from the fader's own object when not set.
  Ref<Animator> anim;
  // The full-screen image, shown from the start of a fade-out to the end of the fade-in.
  Ref<GameObject> image;

  void Awake() override;

  void FadeOut(std::function<void()> onComplete = {});
  void FadeIn(std::function<void()> onComplete = {});
  // Fades out, then loads the scene.
  void GotoScene(int sceneIndex);
  // Whether the screen is covered or on its way there: the scene-loaded step fades in then.
  bool IsFadedOut() const;
  // The scene the last GotoScene went to (-1 before any): while the fade is on its way out,
  // what comes next can be got ready behind it.
  int TargetScene() const { return targetScene_; }

 private:
  void OnSceneLoaded();

  int targetScene_ = -1;
};
