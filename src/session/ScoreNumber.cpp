/*
 * Keeps the running score and its label in step: every change goes through SetNumber, which stores
 * the value and redraws, while AddScore also advances the progress bar.
 */
#include "session/ScoreNumber.h"

#include <string>

#include "session/CProgress.h"
#include "shell/SaturatingAdd.h"
#include "shell/UiText.h"

ScoreNumber::~ScoreNumber() {
  // A plain pointer left behind would reach a score display that is gone.
  if (ScoreLink::instance == this) {
    // Cleared only while it is still this counter: one that woke later has put itself here and
    // must stay.
    ScoreLink::instance = nullptr;
  }
}

void ScoreNumber::Awake() {
  instance = this;
  ScoreLink::instance = this;
  if (!text) {
    text.Reset(gameObject()->GetComponent<UiText>());
  }
}

void ScoreNumber::Start() {
  SetNumber(0);
}

void ScoreNumber::SetNumber(int value) {
  _number = value;
  Refresh();
}

void ScoreNumber::AddScore(int value) {
  SetNumber(SaturatingAdd(_number, value));
  if (CProgress* bar = progress.Get()) {
    bar->SetCurrent(bar->current + float(value));
  }
}

void ScoreNumber::Refresh() {
  if (UiText* label = text.Get()) {
    label->text = std::to_string(_number);
  }
}
