/*
 * Moves a falling shot each frame until its marker reaches the height set by the current flower,
 * then holds it there armed. Flower values are read anew each frame, so a change takes effect at
 * once; without a flower the shot hangs still.
 */
#include "bosses/Flowerboster.h"

#include "bosses/HoaBooter.h"
#include "chain/SessionLinks.h"
#include "engine/World.h"

void Flowerboster::Awake() {
  // Must precede SetArmed, which publishes only for the current instance.
  instance = this;
  SetArmed(false);
}

void Flowerboster::Update() {
  const HoaBooter* flower = HoaBooter::instance.Get();
  if (!flower) {
    return;
  }
  GameObject* obj = gameObject();
  const GameObject* marker = vitridung ? vitridung.Get() : obj;
  if (marker->Position().y <= flower->dixuong) {
    velocity = {};
    Vec3 p = obj->Position();
    p.z = 0;
    // Only z changes; the shot keeps the x and y where it settled.
    obj->SetPosition(p);
    SetArmed(true);
    return;
  }
  velocity = {flower->velocity.x, flower->velocity.y, FALL_Z_SPEED};
  SetArmed(false);
  obj->SetPosition(obj->Position() + velocity * world().DeltaTime());
  if (obj->Position().y < LOST_BELOW) {
    world().Destroy(obj);
  }
}

void Flowerboster::Publish(bool armed) const {
  FlowerLink::flowerbosterNobom = armed;
}
