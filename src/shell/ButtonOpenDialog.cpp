/*
 * Runs the base button's click first, then asks the dialog controller, if present, for the dialog.
 */
#include "shell/ButtonOpenDialog.h"

#include "shell/DialogController.h"

void ButtonOpenDialog::OnClick() {
  MyButton::OnClick();
  if (DialogController* manager = DialogController::instance.Get()) {
    manager->ShowDialog(dialogType, dialogShow);
  }
}
