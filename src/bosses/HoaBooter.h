#pragma once

#include <string>

#include "engine/Instance.h"
#include "engine/Object.h"

class SkeletonAnimation;

// The flower of a boss level's scenery: it plays "ban" and, half a second later, releases a
// flower shot from its "Danposi" child; then it rests `delayBeforeFiring` seconds. The most
// recently created flower also holds the numbers its shots settle by.
class HoaBooter : public Behaviour {
 public:
  static inline Instance<HoaBooter> instance;
  // From "ban" to the shot's release.
  static constexpr float RELEASE_DELAY = 0.5f;

  float delayBeforeFiring = 4;
  // The shot's template (a Flowerboster or a Flowerdan shot).
  std::string BosterBullet;
  // Height at which a falling shot's marker settles it.
  float dixuong = 0;
  // Where a homing shot settles.
  Ref<GameObject> target;
  // Velocity of a falling shot; its z is not used.
  Vec3 velocity;
  // State: the release point, read from "Danposi" when the flower starts.
  Vec3 BosterSpawnPos;
  bool canshoot = false;
  Ref<SkeletonAnimation> skeletonAnimation;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Release();
};
