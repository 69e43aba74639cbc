#include "session/UIEvent.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"

void UIEvent::Awake() {
  auto* target = gameObject()->GetComponent<PointerTarget>();
  if (!target) {
    Log::Warn("\"" + gameObject()->name + "\" relays touches but has no pointer target");
    return;
  }
  // The target lives on this same object, so it never calls a relay that is gone.
  target->onDown.push_back([this] {
    pressed_ = true;
    onMouseDown.Invoke();
  });
  target->onUp.push_back([this] {
    pressed_ = false;
    onMouseUp.Invoke();
  });
  target->onClick.push_back(
      [this] { onPointerClick.Invoke(PointerEventData{world().input.PointerScreen()}); });
}

void UIEvent::Update() {
  if (pressed_) {
    onMouseDrag.Invoke();
  }
}
