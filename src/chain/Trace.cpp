/*
 * Advances the marker itself, only while it has a controller and is Moving.
 */
#include "chain/Trace.h"

void Trace::Update() {
  if (controller && status == Status::Moving) {
    MyUpdate();
  }
}
