/*
 * Sets the rotation back to identity in LateUpdate, after the frame's ordinary updates.
 */
#include "bosses/DontRotate.h"

void DontRotate::LateUpdate() {
  gameObject()->SetRotation(Quat{});
}
