/*
 * Sets the local scale once, on waking, with z flattened to 0.
 */
#include "bosses/EchMap.h"

void EchMap::Awake() {
  gameObject()->SetLocalScale({SCALE, SCALE, 0});
}
