/*
 * Blinks a renderer by writing a fill colour and phase through a property block. Flash prepares
 * the block and starts FlashRoutine, which relies on the block existing.
 */
#include "bosses/HurtFlashEffect.h"

#include "engine/World.h"

void HurtFlashEffect::Flash() {
  if (!block_) {
    block_ = std::make_unique<MaterialPropertyBlock>();
  }
  if (!meshRenderer_) {
    meshRenderer_.Reset(gameObject()->GetComponent<MeshRenderer>());
  }
  if (MeshRenderer* renderer = meshRenderer_.Get()) {
    // SetPropertyBlock replaces the whole set of values, so the block starts from the current ones
    // to keep those the flash does not touch.
    renderer->GetPropertyBlock(*block_);
  }
  // A flash under way gives way to the new one rather than interleaving with it.
  StopAllRoutines();
  world().StartRoutine(this, FlashRoutine());
}

Routine HurtFlashEffect::FlashRoutine() {
  // A negative count means the default; 0 gives no flash.
  const int count = flashCount < 0 ? DefaultFlashCount : flashCount;
  for (int i = 0; i < count; ++i) {
    block_->SetColor(fillColorProperty, flashColor);
    block_->SetFloat(fillPhaseProperty, 1);
    Apply();
    co_await Wait(interval);
    // Each flash ends at phase 0, so a completed run leaves no fill showing.
    block_->SetFloat(fillPhaseProperty, 0);
    Apply();
    co_await Wait(interval);
  }
}

void HurtFlashEffect::Apply() {
  if (MeshRenderer* renderer = meshRenderer_.Get()) {
    renderer->SetPropertyBlock(*block_);
  }
}
