#pragma once

#include "engine/Object.h"

class DialogController;

// The dim full-screen image behind open dialogs. It follows the manager's notifications and,
// because a replaced dialog's stack entry can keep the last close from raising "all closed",
// it also turns off on any frame the manager has no current dialog.
class DialogOverlay : public Behaviour {
 public:
  Ref<GameObject> overlay;

  void Start() override;
  void LateUpdate() override;

  void OnDialogOpened();
  void OnDialogClosed();

 private:
  Ref<DialogController> manager_;
};
