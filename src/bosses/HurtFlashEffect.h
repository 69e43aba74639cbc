#pragma once

#include <memory>
#include <string>

#include "bosses/MeshRenderer.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

// Flashes its object's renderer in a fill colour a few times: the white blink of a boss that
// has been hit.
class HurtFlashEffect : public Behaviour {
 public:
  static constexpr int DefaultFlashCount = 3;

  int flashCount = DefaultFlashCount;
  Color flashColor{1, 1, 1, 1};
  // Seconds the fill is on, then off, in each flash.
  float interval = 1.0f / 60;
  std::string fillPhaseProperty = "_FillPhase";
  std::string fillColorProperty = "_FillColor";

  // Starts a flash; a new one restarts it. With the defaults it lasts 0.1 s.
  void Flash();

 private:
  Routine FlashRoutine();
  void Apply();

  Ref<MeshRenderer> meshRenderer_;
  std::unique_ptr<MaterialPropertyBlock> block_;
};
