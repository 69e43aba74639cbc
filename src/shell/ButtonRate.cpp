/*
 * Lets the base button handle the click, then calls CUtils::RateGame.
 */
#include "shell/ButtonRate.h"

#include "shell/CUtils.h"

void ButtonRate::OnClick() {
  MyButton::OnClick();
  CUtils::RateGame();
}
