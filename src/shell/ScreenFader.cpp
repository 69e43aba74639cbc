#include "shell/ScreenFader.h"

#include <utility>

#include "engine/Animator.h"
#include "engine/World.h"
#include "shell/CUtils.h"
#include "shell/Timer.h"

void ScreenFader::Awake() {
  instance = this;
  if (!anim) {
    anim.Reset(gameObject()->GetComponent<Animator>());
  }
  world().onSceneLoaded.Subscribe(*this, [this](int) {
    if (IsActiveAndEnabled()) {
      OnSceneLoaded();
    }
  });
}

void ScreenFader::FadeOut(std::function<void()> onComplete) {
  if (anim) {
    anim->SetTrigger("fade_out");
  }
  if (image) {
    image->SetActive(true);
  }
  // The animator takes the trigger at its next tick: started after this frame's tick, the fade
  // is a frame behind the clock, and the screen is fully dark one frame later than DURATION.
  auto complete = [done = std::move(onComplete)] {
    if (done) {
      done();
    }
  };
  Timer::Schedule(this, DURATION, [this, complete = std::move(complete)] {
    if (anim && anim->IsInState(FADING_OUT_STATE)) {
      Timer::Schedule(this, 0, complete);
    } else {
      complete();
    }
  });
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
  if (anim) {
    anim->SetTrigger("fade_in");
  }
  Timer::Schedule(this, DURATION, [this, done = std::move(onComplete)] {
    // A fade-out started meanwhile keeps the image.
    if (image && !IsFadedOut()) {
      image->SetActive(false);
    }
    if (done) {
      done();
    }
  });
}

void ScreenFader::GotoScene(int sceneIndex) {
  targetScene_ = sceneIndex;
  FadeOut([sceneIndex] { CUtils::DoLoadScene(sceneIndex); });
}

bool ScreenFader::IsFadedOut() const {
  // A load can land in the frame before the animator has finished its fade-out; the new scene
  // must not stay dark because of that.
  return anim && (anim->IsInState(OUT_STATE) || anim->IsInState(FADING_OUT_STATE));
}

void ScreenFader::OnSceneLoaded() {
  if (IsFadedOut()) {
    FadeIn();
  }
}
