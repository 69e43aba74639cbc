#pragma once

#include "engine/Event.h"
#include "engine/Object.h"

class UiText;

// Shows the ruby balance on the text of its object, kept current as it changes.
class RubiesText : public Behaviour {
 public:
  void Awake() override;

 private:
  void Show() const;
};
