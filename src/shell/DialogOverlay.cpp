#include "shell/DialogOverlay.h"

#include "engine/World.h"
#include "shell/DialogController.h"

void DialogOverlay::Start() {
  manager_ = DialogController::instance;
  if (DialogController* manager = manager_.Get()) {
    openedId_ = manager->onDialogsOpened.Subscribe([this] { OnDialogOpened(); });
    closedId_ = manager->onDialogsClosed.Subscribe([this] { OnDialogClosed(); });
  }
  sceneLoadedId_ = world().onSceneLoaded.Subscribe([this](int) { OnDialogClosed(); });
}

void DialogOverlay::LateUpdate() {
  const DialogController* manager = manager_.Get();
  if (overlay && overlay->ActiveSelf() && (!manager || !manager->IsDialogShowing())) {
    OnDialogClosed();
  }
}

void DialogOverlay::OnDestroy() {
  if (DialogController* manager = manager_.Get()) {
    manager->onDialogsOpened.Unsubscribe(openedId_);
    manager->onDialogsClosed.Unsubscribe(closedId_);
  }
  world().onSceneLoaded.Unsubscribe(sceneLoadedId_);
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
