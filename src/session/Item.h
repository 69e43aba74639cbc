#pragma once

#include "engine/Object.h"
#include "engine/Roster.h"

class Sphere;

// A pick-up item on the board. A shot in flight that touches it is used up and the item's
// action runs (DoTask, overridden by each kind); an item nobody collects goes after a while.
class Item : public Behaviour, public Roster<Item> {
 public:
  // Seconds an uncollected item stays on the board.
  static constexpr float LIFETIME = 10;
  // Seconds a collected item lingers (its pop) before it goes.
  static constexpr float COLLECTED_LINGER = 0.1f;

  // The shot that collected the item.
  Ref<Sphere> flyingSphere;

  void Start() override;
  void OnTriggerEnter(GameObject& other) override;

  // The item's action. Each kind runs this common part first: the item goes shortly, the shot
  // at once.
  virtual void DoTask();
  // Removes the item now.
  void MyDestroy();

  bool IsCollected() const { return collected_; }
  // Seconds since the item started (0 before).
  float Age() const;

 private:
  // Collects `shot`; `flightEnded` when the shot's own side already ended its flight.
  void Collect(Sphere& shot, bool flightEnded);

  bool collected_ = false;
  float startTime_ = -1;
};
