#pragma once

#include "engine/Object.h"

// Outside the play scene the back key asks whether to quit. An open dialog takes the back key
// itself (it closes), so the question only comes when none is showing: otherwise the back key
// would replace the quit question with a new one and it could never be dismissed.
class ExitGame : public Behaviour {
 public:
  void Update() override;

  // Opens the quit question when the back key was pressed this frame and no dialog shows.
  static void OpenQuitOnBack(const World& world);
};
