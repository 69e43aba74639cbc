/*
 * Fills the level-complete window from the result fields, which must be set before Start runs.
 * Start launches two independent routines, the star reveal (wins only) and the score count, then
 * picks the headline, lays out the buttons and paces the interstitial. The click handlers play the
 * button sound and switch scenes.
 */
#include "session/CompleteDialog.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "chain/LevelLoader.h"
#include "engine/Animator.h"
#include "engine/World.h"
#include "session/SceneSwitch.h"
#include "shell/AdsLink.h"
#include "shell/LevelController.h"
#include "shell/PlainFlags.h"
#include "shell/Sound.h"
#include "shell/UiText.h"

namespace {

bool NextLevelExists() {
  std::error_code error;
  // The error_code overload reports a failed lookup as false instead of throwing, so the next
  // button just stays hidden.
  return std::filesystem::exists(LevelRecordPath(LevelController::GetCurrentLevel() + 1), error);
}

}  // namespace

void CompleteDialog::Start() {
  Dialog::Start();
  if (isWin) {
    world().StartRoutine(this, RevealStars());
  }
  if (scoreText) {
    scoreText->text = std::to_string(0);
  }
  world().StartRoutine(this, CountUp());
  if (complete) {
    complete->SetActive(isWin);
  }
  if (fail) {
    fail->SetActive(!isWin);
  }
  ArrangeButtons();

  // Starting from 1, the first window makes this 2 and the second 3, which shows the ad and resets
  // it to 1.
  adsadmob += 1;
  if (adsadmob == 3 && PlainFlags::GetNoadsActive() != PlainFlags::NOADS_ON) {
    AdsLink::ShowInterstitialIfPresent();
    adsadmob = 1;
  }
}

Routine CompleteDialog::RevealStars() {
  co_await Wait(STARS_DELAY);
  if (numStars > 0 && starsAnim) {
    starsAnim->SetTrigger(numStars == 1 ? "one" : numStars == 2 ? "two" : "three");
  }
}

Routine CompleteDialog::CountUp() {
  co_await Wait(COUNT_DELAY);
  // Scores below COUNT_STEPS would step by 0: count them one point at a time instead.
  const int step = std::max(1, score / COUNT_STEPS);
  int shown = 0;
  while (shown < score) {
    shown = std::min(shown + step, score);
    if (scoreText) {
      scoreText->text = std::to_string(shown);
    }
    co_await Wait(COUNT_STEP_SECONDS);
  }
  if (scoreAnim) {
    scoreAnim->SetTrigger("animate");
  }
}

void CompleteDialog::ArrangeButtons() {
  if (nextButton) {
    nextButton->SetActive(isWin && NextLevelExists());
  }
  if (mapButton) {
    mapButton->SetActive(SceneSwitch::Has(world(), SceneSwitch::MAP));
  }
  if (!buttonRow) {
    return;
  }
  std::vector<GameObject*> visible;
  // Runs after the SetActive calls above, so buttons just hidden leave no gap.
  for (GameObject* button : buttonRow->Children()) {
    if (button->ActiveSelf()) {
      visible.push_back(button);
    }
  }
  // Centres the row on x = 0: three buttons spaced by 3 stand at -3, 0 and 3.
  const float first = visible.empty() ? 0 : -0.5f * buttonSpacing * float(visible.size() - 1);
  for (std::size_t i = 0; i < visible.size(); ++i) {
    Vec3 at = visible[i]->LocalPosition();
    at.x = first + buttonSpacing * float(i);
    visible[i]->SetLocalPosition(at);
  }
}

void CompleteDialog::OnNextClick() {
  Sound::PlayButtonIfPresent();
  LevelController::SetCurrentLevel(LevelController::GetCurrentLevel() + 1);
  SceneSwitch::Load(world(), SceneSwitch::PLAY);
}

void CompleteDialog::OnReplayClick() {
  Sound::PlayButtonIfPresent();
  SceneSwitch::Reload(world());
}

void CompleteDialog::OnMapClick() {
  Sound::PlayButtonIfPresent();
  SceneSwitch::Load(world(), SceneSwitch::MAP);
}
