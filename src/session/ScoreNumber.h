#pragma once

#include "chain/SessionLinks.h"
#include "engine/Object.h"

class CProgress;
class UiText;

// The score counter of the play scene. Every point also moves the progress bar.
class ScoreNumber : public Behaviour, public ScoreLink {
 public:
  static inline Ref<ScoreNumber> instance;

  // The bar that follows the score.
  Ref<CProgress> progress;
  // Shows the number: the text on the counter's own object unless set.
  Ref<UiText> text;

  ~ScoreNumber() override;
  void Awake() override;
  void Start() override;

  int Number() const { return _number; }
  void SetNumber(int value);
  void AddScore(int value) override;

 private:
  void Refresh();

  int _number = 0;
};
