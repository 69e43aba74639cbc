/*
 * Takes a dialog from Show to its destruction. Close clears isShowing, plays the hiding clip when
 * one is set and the animator is idle, and ends in DoClose, at once or when the clip's time is up.
 * DoClose raises the closed event first, so its listeners still receive a live dialog.
 */
#include "shell/Dialog.h"

#include "engine/Animator.h"
#include "engine/World.h"
#include "shell/AdsLink.h"
#include "shell/PlainFlags.h"
#include "shell/Timer.h"

void Dialog::Awake() {
  if (!anim) {
    anim.Reset(gameObject()->GetComponent<Animator>());
  }
}

void Dialog::Start() {
  completeClosedSubscription_ =
      onDialogCompleteClosed.Subscribe([this] { OnDialogCompleteClosed(); });
}

void Dialog::OnBackKey() {
  if (dialogType != DialogType::Complete) {
    Close();
  }
}

void Dialog::Show() {
  if (anim && IsIdle()) {
    isShowing = true;
    anim->SetTrigger("show");
    onDialogOpened.Invoke(this);
  }
  // The banner step runs even when the animator was missing or busy and nothing was triggered.
  ShowBannerStep();
}

void Dialog::ShowBannerStep() {
  if (PlainFlags::GetNoadsActive() != PlainFlags::NOADS_ON) {
    AdsLink::ShowBannerIfPresent();
  }
}

void Dialog::Close() {
  // A second Close during the hiding clip stops here, so DoClose is not scheduled twice.
  if (!isShowing) {
    return;
  }
  isShowing = false;
  if (anim && IsIdle() && hidingAnimation) {
    anim->SetTrigger("hide");
    Timer::Schedule(this, *hidingAnimation, [this] { DoClose(); });
  } else {
    DoClose();
  }
  AdsLink::HideBannerIfPresent();
}

void Dialog::DoClose() {
  onDialogClosed.Invoke(this);
  world().Destroy(gameObject());
  onDialogCompleteClosed.Invoke();
}

void Dialog::Hide() {
  gameObject()->SetActive(false);
  isShowing = false;
}

bool Dialog::IsIdle() const {
  return anim && anim->IsInState(IDLE_STATE);
}

void Dialog::OnDialogCompleteClosed() {
  completeClosedSubscription_.Reset();
}
