#include "bosses/TatHienVatChan.h"

#include "engine/World.h"

void TatHienVatChan::Awake() {
  Show(false);
  world().StartRoutine(this, Rhythm());
}

Routine TatHienVatChan::Rhythm() {
  // A zero setting waits a frame, so the rhythm never spins within one.
  for (;;) {
    co_await Wait(a);
    Show(true);
    co_await Wait(b);
    Show(false);
  }
}

void TatHienVatChan::Show(bool shown) {
  if (GameObject* obstacle = VatChan.Get()) {
    obstacle->SetActive(shown);
  }
}
