/*
 * Lets the base class answer first, then rates or stores the refusal time.
 */
#include "shell/RateDialog.h"

#include "shell/CUtils.h"
#include "shell/CorvaneUtils.h"

void RateDialog::OnYesClick() {
  YesNoDialog::OnYesClick();
  CUtils::RateGame();
}

void RateDialog::OnNoClick() {
  YesNoDialog::OnNoClick();
  Corvane::Utils::SetAskRateTime();
}
