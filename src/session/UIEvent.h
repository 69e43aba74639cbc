#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

// What a pointer click tells its subscribers.
struct PointerEventData {
  Vec3 screenPosition;  // pixels, y down
};

// Relays the pointer on its object (through the object's PointerTarget) to subscribers, so
// game code can react to presses on a body without being the target itself.
class UIEvent : public Behaviour {
 public:
  Event<const PointerEventData&> onPointerClick;
  Event<> onMouseDown;
  Event<> onMouseUp;
  // Every frame while a press that began on the object is held.
  Event<> onMouseDrag;

  // Hooks the object's PointerTarget; presses reach it before any Update of their frame.
  void Awake() override;
  void Update() override;

 private:
  bool pressed_ = false;
};
