#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"

class Animator;
class UiText;

// The compliment badge: a big word that pops up over the board for combos and large groups.
// Its animator rests in "Idle" and plays the badge once on the trigger "show".
class Compliment : public Behaviour {
 public:
  enum class Type : std::int32_t {
    Threehit = 0,
    Fourhit = 1,
    GoodJob = 2,
    Great = 3,
    Welldone = 4,
    Excellent = 5,
    Awesome = 6,
  };

  // Taken from the badge's own object when not set.
  Ref<Animator> anim;
  // Shows the chosen word: the text on the badge's own object when not set.
  Ref<UiText> sRenderer;
  // The look of each kind, indexed by the kind's value.
  std::vector<std::string> sprites;

  void Awake() override;

  // Shows the compliment unless the badge is still busy with the previous one.
  void DoTask(Type type);
  // The badge is resting: neither playing nor about to play.
  bool IsAvailable2Show() const;
};
