#include "session/Compliment.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "shell/UiText.h"

void Compliment::Awake() {
  if (!anim) {
    anim.Reset(gameObject()->GetComponent<Animator>());
  }
  if (!sRenderer) {
    sRenderer.Reset(gameObject()->GetComponent<UiText>());
  }
}

void Compliment::DoTask(Type type) {
  if (!IsAvailable2Show()) {
    return;
  }
  const auto index = static_cast<std::size_t>(type);
  if (index >= sprites.size()) {
    Log::Error("the compliment badge has no look for kind " + std::to_string(int(type)));
    return;
  }
  if (sRenderer) {
    sRenderer->text = sprites[index];
  }
  anim->SetTrigger("show");
}

bool Compliment::IsAvailable2Show() const {
  // A trigger set earlier in this frame has not moved the animator yet, but the badge is taken.
  return anim && anim->IsInState("Idle") && !anim->IsTriggerSet("show");
}
