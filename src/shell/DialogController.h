#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "shell/DialogLink.h"
#include "shell/DialogType.h"

class Dialog;

// The scene's dialog manager: copies dialogs from the scene's templates, decides how a new
// dialog treats the one on screen, and keeps the stack of open dialogs. Stack entries are
// never purged: an entry whose dialog was replaced or destroyed stays until a close pops it,
// and re-showing such an entry only raises the banner and the opened notification.
class DialogController : public Behaviour, public DialogLink {
 public:
  static inline Ref<DialogController> instance;

  // The dialog most recently shown and not yet closed.
  Ref<Dialog> current;
  // Template names indexed by DialogType value; an empty name means none in this scene.
  std::vector<std::string> baseDialogs;
  Event<> onDialogsOpened;  // after every dialog is shown
  Event<> onDialogsClosed;  // when a close leaves the stack empty
  // Open dialogs, newest at the back.
  std::vector<Ref<Dialog>> dialogs;

  ~DialogController() override;
  void Awake() override;
  // Hands the back key to the current dialog, so the scene behind never sees it.
  void Update() override;

  // A new, unshown copy of the template for `type`; none (with a logged error) when the scene
  // has no such template or the template holds no dialog.
  Dialog* GetDialog(DialogType type);
  void ShowDialog(DialogType type, DialogShow option);
  // Shows the kind with DONT_SHOW_IF_OTHERS_SHOWING (for buttons that carry a plain number).
  void ShowDialog(int type);
  void ShowDialog(Dialog* dialog, DialogShow option);
  void ShowYesNoDialog(const std::string& title, const std::string& content,
                       std::function<void()> onYesListener, std::function<void()> onNoListener,
                       DialogShow option);
  void ShowOkDialog(const std::string& title, const std::string& content,
                    std::function<void()> onOkListener, DialogShow option);

  void CloseCurrentDialog();
  // Closes the current dialog only when it is of that kind.
  void CloseDialog(DialogType type);
  bool IsDialogShowing() const override;
  bool IsDialogShowing(DialogType type) const;

 private:
  // A copy of a message dialog with its title and message texts filled in.
  Dialog* GetTextDialog(DialogType type, const std::string& title, const std::string& content);
  void OnOneDialogClosed(Dialog* dialog);
  // Re-shows the entry below a closed dialog; an entry whose dialog is gone is not touched.
  void ShowPrevious(const Ref<Dialog>& entry);
};
