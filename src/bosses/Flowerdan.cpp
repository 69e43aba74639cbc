/*
 * Flies a shot at the current flower's target, reading the target's position each frame, so an
 * armed shot whose target moves away is disarmed and follows. Without a flower or target it stays
 * put and keeps its armed state.
 */
#include "bosses/Flowerdan.h"

#include "bosses/HoaBooter.h"
#include "chain/SessionLinks.h"
#include "engine/World.h"

namespace {

// Nearer than this it stands on the target.
constexpr float ON_TARGET = 0.00001f;

}  // namespace

void Flowerdan::Awake() {
  instance = this;
  SetArmed(false);
}

void Flowerdan::Update() {
  const HoaBooter* flower = HoaBooter::instance.Get();
  const GameObject* target = flower ? flower->target.Get() : nullptr;
  if (!target) {
    return;
  }
  GameObject* obj = gameObject();
  if (Distance(obj->Position(), target->Position()) <= ON_TARGET) {
    SetArmed(true);
    return;
  }
  obj->SetPosition(MoveTowards(obj->Position(), target->Position(), speed * world().DeltaTime()));
  // The frame that lands on the target still disarms; the distance test above arms the shot on the
  // next Update.
  SetArmed(false);
}

void Flowerdan::Publish(bool armed) const {
  FlowerLink::flowerdanNobom = armed;
}
