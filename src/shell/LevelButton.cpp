/*
 * Turns a child of the map's button list into a level entry: Awake hooks the press, Start numbers
 * and dresses it against the unlocked level, and OnClick stores the level and loads the play
 * scene. ShownStars and IsLocked read the scene objects back, so they report what is displayed,
 * not what is stored.
 */
#include "shell/LevelButton.h"

#include "engine/Input.h"
#include "engine/World.h"
#include "shell/CButton.h"
#include "shell/CUtils.h"
#include "shell/LevelController.h"
#include "shell/MapController.h"
#include "shell/Sound.h"
#include "shell/UiText.h"

void LevelButton::Awake() {
  if (auto* target = gameObject()->GetComponent<PointerTarget>()) {
    Ref<LevelButton> self(this);
    target->onClick.push_back([self] {
      if (self) {
        self->OnClick();
      }
    });
  }
}

void LevelButton::Start() {
  level = gameObject()->SiblingIndex() + 1;
  if (UiText* text = levelText.Get()) {
    text->text = std::to_string(level);
  }
  const MapController* map = MapController::instance.Get();
  const int unlocked = map ? map->unlockLevel : LevelController::GetUnlockLevel();
  if (level > unlocked) {
    if (auto* look = gameObject()->GetComponent<CButton>()) {
      look->SetActiveSprite(false);
    }
  } else if (level < unlocked) {
    if (stars) {
      stars->SetActive(true);
    }
    // The default of 1 gives a passed level with no stored result one star. A stored value outside
    // 1 to 3 hides all three images.
    const int n = LevelController::GetNumStar(level, 1);
    const Ref<GameObject>* images[] = {&star1, &star2, &star3};
    for (int i = 0; i < 3; ++i) {
      if (GameObject* star = images[i]->Get()) {
        star->SetActive(n >= 1 && n <= 3 && i < n);
      }
    }
  }
  // Levels 10, 20 and so on get no effect, even while they are the unlocked level.
  if (level == unlocked && level % 10 != 0 && !starEffect.empty()) {
    const Vec3 at = gameObject()->Position() + Vec3(0, 0, -1);
    effect.Reset(world().Instantiate(starEffect, at, {}, gameObject()));
  }
}

void LevelButton::OnClick() {
  // The end of a drag over the map is not a press.
  if (const MapController* map = MapController::instance.Get(); map && map->WasDragged()) {
    return;
  }
  Sound::PlayButtonIfPresent();
  LevelController::SetCurrentLevel(level);
  CUtils::LoadScene(CUtils::PLAY_SCENE, false);
}

int LevelButton::ShownStars() const {
  if (!stars || !stars->ActiveSelf()) {
    return 0;
  }
  int shown = 0;
  for (const Ref<GameObject>* star : {&star1, &star2, &star3}) {
    shown += *star && (*star)->ActiveSelf() ? 1 : 0;
  }
  return shown;
}

bool LevelButton::IsLocked() const {
  const auto* look = gameObject()->GetComponent<CButton>();
  return look && !look->IsActive();
}
