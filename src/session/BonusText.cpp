/*
 * Writes the text into the labels found below this object, lets OnUpdate change their alpha, and
 * destroys the object when the timer fires.
 */
#include "session/BonusText.h"

#include <algorithm>

#include "engine/World.h"
#include "shell/Timer.h"
#include "shell/UiText.h"

namespace {
constexpr std::size_t TEXTS_USED = 2;
}

void BonusText::Start() {
  std::vector<UiText*> found;
  for (GameObject* child : gameObject()->Children()) {
    child->GetComponentsInChildren(found);
  }
  textMeshs.clear();
  for (UiText* label : found) {
    textMeshs.emplace_back(label);
  }
  // The smaller count keeps a label with fewer than two texts in range.
  for (std::size_t i = 0; i < std::min(TEXTS_USED, textMeshs.size()); ++i) {
    textMeshs[i]->text = text;
  }
  Timer::Schedule(this, animationLength, [this] { OnAnimationComplete(); });
}

void BonusText::OnUpdate(float value) {
  for (std::size_t i = 0; i < std::min(TEXTS_USED, textMeshs.size()); ++i) {
    // A text may be gone by now, so each reference is checked again.
    if (UiText* label = textMeshs[i].Get()) {
      label->color.a = value;
    }
  }
}

void BonusText::OnAnimationComplete() {
  world().Destroy(gameObject());
}
