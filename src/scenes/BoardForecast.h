#pragma once

#include <optional>

#include "engine/Drawable.h"
#include "engine/Object.h"
#include "scenes/BoardView.h"

class MainController;

// Paints the board of the level about to start before the frame that first shows it: while a
// press is held on an open level's button on the map, while a fade runs on its way to the play
// scene, and in the play scene's first frames (its board comes with the paths a frame or two
// after the scene). It reads the game and draws nothing, so what
// the game does never depends on it; its board is found by the board view that comes, and a
// wrong guess is only painted in vain. Sits on the service object.
class BoardForecast : public Drawable {
 public:
  void Draw(Canvas& canvas) override;

  // The board a level will show: from the session's record when the play scene has one,
  // else from the level's record file; none when the level has no board or it cannot be read.
  static std::optional<BoardView::Plan> PlanFor(int level, const MainController* session);

 private:
  int plannedLevel_ = -1;
  Ref<MainController> plannedSession_;
  std::optional<BoardView::Plan> plan_;
};
