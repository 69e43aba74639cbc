/*
 * Switches the overlay from the manager's events, on scene loads and by a check in LateUpdate. The
 * manager is looked up once, in Start, so its Awake must have run by then; with no manager,
 * LateUpdate turns an active overlay off.
 */
#include "shell/DialogOverlay.h"

#include "engine/World.h"
#include "shell/DialogController.h"

void DialogOverlay::Start() {
  manager_ = DialogController::instance;
  if (DialogController* manager = manager_.Get()) {
    manager->onDialogsOpened.Subscribe(*this, [this] { OnDialogOpened(); });
    manager->onDialogsClosed.Subscribe(*this, [this] { OnDialogClosed(); });
  }
  world().onSceneLoaded.Subscribe(*this, [this](int) { OnDialogClosed(); });
}

void DialogOverlay::LateUpdate() {
  const DialogController* manager = manager_.Get();
  if (overlay && overlay->ActiveSelf() && (!manager || !manager->IsDialogShowing())) {
    OnDialogClosed();
  }
}

void DialogOverlay::OnDialogOpened() {
  if (overlay) {
    overlay->SetActive(true);
  }
}

void DialogOverlay::OnDialogClosed() {
  if (overlay) {
    overlay->SetActive(false);
  }
}
