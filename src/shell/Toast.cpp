/*
 * Runs one toast at a time through a chain of timers: Show schedules Hide, Hide schedules
 * CompleteHide, and CompleteHide shows the next queued message or ends the chain.
 */
#include "shell/Toast.h"

#include "engine/Animator.h"
#include "shell/Timer.h"

void Toast::Awake() {
  instance = this;
}

void Toast::ShowMessage(const std::string& msg, float time) {
  queue.push_back({msg, time});
  // Still true while a toast is hiding, so a message arriving then waits for CompleteHide.
  if (!isShowing) {
    const AToast next = queue.front();
    queue.pop_front();
    Show(next);
  }
}

void Toast::Show(const AToast& toast) {
  messageText = toast.msg;
  SetChildrenActive(true);
  SetShown(true);
  Timer::Schedule(this, toast.time, [this] { Hide(); });
  isShowing = true;
}

void Toast::Hide() {
  SetShown(false);
  Timer::Schedule(this, HIDE_TIME, [this] { CompleteHide(); });
}

void Toast::CompleteHide() {
  SetChildrenActive(false);
  isShowing = false;
  if (!queue.empty()) {
    const AToast next = queue.front();
    queue.pop_front();
    Show(next);
  }
}

// The authored look may animate on the "show" flag.
void Toast::SetShown(bool shown) {
  shown_ = shown;
  if (auto* animator = gameObject()->GetComponent<Animator>()) {
    animator->SetBool("show", shown);
  }
}

void Toast::SetChildrenActive(bool active) const {
  // The toast's own object stays active, since deactivating it would drop the pending timer tasks.
  for (GameObject* child : gameObject()->Children()) {
    child->SetActive(active);
  }
}
