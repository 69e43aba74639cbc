/*
 * Creates dialogs from templates and keeps current and the dialogs stack in step. ShowDialog first
 * settles what happens to the dialog on screen, then makes the new one current, subscribes to its
 * close and pushes it. When the current dialog closes, OnOneDialogClosed pops the stack and
 * re-shows the entry below through the same ShowDialog. Message dialogs get their texts and
 * listeners before they are shown.
 */
#include "shell/DialogController.h"

#include <utility>

#include "engine/Log.h"
#include "engine/World.h"
#include "shell/Dialog.h"
#include "shell/OkDialog.h"
#include "shell/UiText.h"
#include "shell/YesNoDialog.h"

DialogController::~DialogController() {
  // A plain pointer left behind would reach a dialog manager that is gone.
  if (DialogLink::instance == this) {
    DialogLink::instance = nullptr;
  }
}

void DialogController::Awake() {
  // A later manager's Awake overwrites both links, which is why the destructor clears the plain
  // pointer only while it still points to this object.
  instance = this;
  DialogLink::instance = this;
}

void DialogController::Update() {
  // The press is taken only once a current dialog is found; without one it stays available to
  // other code.
  if (Dialog* top = current.Get(); top && world().input.TakeBackPress()) {
    top->OnBackKey();
  }
}

Dialog* DialogController::GetDialog(DialogType type) {
  const auto index = static_cast<std::size_t>(type);
  // A negative type, possible through ShowDialog(int), turns into a huge index here and fails the
  // size test.
  if (index >= baseDialogs.size() || baseDialogs[index].empty()) {
    Log::Error("this scene has no dialog template of kind " + std::to_string(int(type)));
    return nullptr;
  }
  GameObject* copy = world().Instantiate(baseDialogs[index]);
  if (!copy) {
    return nullptr;
  }
  auto* dialog = copy->GetComponent<Dialog>();
  if (!dialog) {
    Log::Error("dialog template \"" + baseDialogs[index] + "\" holds no dialog");
    // The copy is already in the scene, so it has to be removed before returning or it would stay
    // there with nobody holding it.
    world().DestroyImmediate(copy);
    return nullptr;
  }
  dialog->dialogType = type;
  copy->SetRotation(gameObject()->Rotation());
  return dialog;
}

void DialogController::ShowDialog(DialogType type, DialogShow option) {
  ShowDialog(GetDialog(type), option);
}

void DialogController::ShowDialog(int type) {
  ShowDialog(static_cast<DialogType>(type), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
  if (!dialog) {
    return;
  }
  if (Dialog* shown = current.Get()) {
    switch (option) {
      case DialogShow::STACK:
        // Hide raises no closed event, so the hidden dialog keeps its stack entry and can come
        // back when the new one closes.
        shown->Hide();
        break;
      case DialogShow::REPLACE_CURRENT:
        // When a hiding clip plays, the closed event arrives after current has moved on, and
        // OnOneDialogClosed ignores it. When none plays, the event fires inside this call, so the
        // old entry is popped before the new one is pushed.
        shown->Close();
        break;
      case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
        // The dialog passed in already exists, so refusing it means destroying it. Callers must
        // not rely on their pointer after this call.
        world().Destroy(dialog->gameObject());
        return;
      case DialogShow::SHOW_PREVIOUS:
      case DialogShow::OVER_CURRENT:
        break;
    }
  }
  current.Reset(dialog);
  // A re-shown dialog still has its close subscription and its stack entry from the first time, so
  // neither is added again.
  if (option != DialogShow::SHOW_PREVIOUS) {
    dialog->onDialogClosed.Subscribe(*this, [this](Dialog* closed) { OnOneDialogClosed(closed); });
    dialogs.emplace_back(dialog);
  }
  dialog->Show();
  onDialogsOpened.Invoke();
}

Dialog* DialogController::GetTextDialog(DialogType type, const std::string& title,
                                        const std::string& content) {
  Dialog* dialog = GetDialog(type);
  if (dialog && dialog->title) {
    dialog->title->text = title;
  }
  if (dialog && dialog->message) {
    dialog->message->text = content;
  }
  return dialog;
}

void DialogController::ShowYesNoDialog(const std::string& title, const std::string& content,
                                       std::function<void()> onYesListener,
                                       std::function<void()> onNoListener, DialogShow option) {
  Dialog* dialog = GetTextDialog(DialogType::YesNo, title, content);
  if (!dialog) {
    return;
  }
  // A template holding another kind of Dialog is still shown, but without the listeners.
  if (auto* yesNo = dynamic_cast<YesNoDialog*>(dialog)) {
    yesNo->onYesClick = std::move(onYesListener);
    yesNo->onNoClick = std::move(onNoListener);
  }
  ShowDialog(dialog, option);
}

void DialogController::ShowOkDialog(const std::string& title, const std::string& content,
                                    std::function<void()> onOkListener, DialogShow option) {
  Dialog* dialog = GetTextDialog(DialogType::Ok, title, content);
  if (!dialog) {
    return;
  }
  if (auto* ok = dynamic_cast<OkDialog*>(dialog)) {
    ok->onOkClick = std::move(onOkListener);
  }
  ShowDialog(dialog, option);
}

void DialogController::CloseCurrentDialog() {
  if (Dialog* shown = current.Get()) {
    shown->Close();
  }
}

void DialogController::CloseDialog(DialogType type) {
  if (Dialog* shown = current.Get(); shown && shown->dialogType == type) {
    shown->Close();
  }
}

bool DialogController::IsDialogShowing() const {
  return bool(current);
}

bool DialogController::IsDialogShowing(DialogType type) const {
  return current && current->dialogType == type;
}

void DialogController::OnOneDialogClosed(Dialog* dialog) {
  if (dialog != current.Get()) {
    return;
  }
  // With A hidden under B, closing B pops B and re-shows A; closing A then empties the stack and
  // raises onDialogsClosed.
  current.Reset();
  if (!dialogs.empty()) {
    dialogs.pop_back();
  }
  if (dialogs.empty()) {
    onDialogsClosed.Invoke();
  } else {
    ShowPrevious(dialogs.back());
  }
}

void DialogController::ShowPrevious(const Ref<Dialog>& entry) {
  if (Dialog* dialog = entry.Get()) {
    ShowDialog(dialog, DialogShow::SHOW_PREVIOUS);
    return;
  }
  current.Reset();
  Dialog::ShowBannerStep();
  onDialogsOpened.Invoke();
}
