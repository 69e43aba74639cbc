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
  Timer::Schedule(this, DURATION, [done = std::move(onComplete)] {
    if (done) {
      done();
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
