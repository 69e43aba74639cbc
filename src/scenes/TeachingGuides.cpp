#include "scenes/TeachingGuides.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "scenes/UiKit.h"
#include "session/BallShooter.h"
#include "session/MainController.h"
#include "shell/GuideController.h"
#include "shell/UiGroup.h"

namespace {

// Where the footer's booster buttons stand, world units from the fitted area's centre.
constexpr Vec3 BOOSTERS_HINT_AT{0, -6.6f, 0};
constexpr Vec3 BOARD_HINT_AT{0, 0.5f, 0};
// Farthest a hint's middle stands from the middle of the board, so all of it shows.
constexpr float HINT_REACH_X = 2;

// The first two touching balls of one colour on any path: the place a third one makes a group.
std::optional<Vec3> PairPosition() {
  for (const SphereController* controller : SphereController::All()) {
    for (const Sphere* ball : controller->spheres) {
      const Sphere* next = ball->follower();
      if (next && next->type == ball->type && IsOrdinaryColor(ball->type) &&
          ball->status == Sphere::Status::Moving) {
        return (ball->gameObject()->Position() + next->gameObject()->Position()) * 0.5f;
      }
    }
  }
  return std::nullopt;
}

bool AnyPress(const Input& input) {
  return input.PointerPressedThisFrame() || input.SecondaryClickedThisFrame() ||
         input.KeyPressed(BallShooter::SWAP_KEY) || input.BackPressed();
}

}  // namespace

void GuideArrow::Draw(Canvas& canvas) {
  const UiPlacement at = PlacementOf(*this);
  if (at.alpha <= 0) {
    return;
  }
  const float bob = 14 * std::sin(gameObject()->world().Time() * 6);
  const float dir = down ? -1 : 1;
  const Vec3 tip = at.center + Vec3{0, dir * (40 + bob), 0};
  const Vec3 base = at.center + Vec3{0, dir * bob, 0};
  canvas.FillPolygon({base + Vec3{-34, 0, 0}, base + Vec3{34, 0, 0}, tip},
                     UiPalette::GOLD.WithAlpha(at.alpha));
}

std::optional<Guide::Type> Tutor::Due() const {
  const MainController* session = MainController::instance.Get();
  if (!session || !session->IsPlaying() || session->level <= 0) {
    return std::nullopt;
  }
  if (session->level == 1) {
    for (const Guide::Type type : {Guide::Type::ClickToShoot, Guide::Type::MatchThree}) {
      if (!Guide::IsDone(type)) {
        return type;
      }
    }
    return std::nullopt;
  }
  // Past the first level, after the swap lesson.
  if (Guide::IsDone(Guide::Type::SwitchBalls) && !Guide::IsDone(Guide::Type::UseBoosters)) {
    return Guide::Type::UseBoosters;
  }
  return std::nullopt;
}

bool Tutor::Place(Guide& guide) const {
  Vec3 at;
  switch (guide.type) {
    case Guide::Type::ClickToShoot:
      at = BOARD_HINT_AT;
      break;
    case Guide::Type::MatchThree:
      if (const std::optional<Vec3> pair = PairPosition()) {
        at = *pair + Vec3{0, HINT_RISE, 0};
        break;
      }
      return false;
    case Guide::Type::UseBoosters:
      at = BOOSTERS_HINT_AT;
      break;
    default:
      return true;
  }
  // Kept whole on the board however near its edge the target lies.
  at.x = std::clamp(at.x, -HINT_REACH_X, HINT_REACH_X);
  GameObject* obj = guide.gameObject();
  obj->SetPosition({at.x, at.y, obj->Position().z});
  return true;
}

void Tutor::Update() {
  GuideController* guides = GuideController::instance.Get();
  if (!guides) {
    return;
  }
  if (!listed_) {
    guides->UpdateList();  // the hints are all placed when the scene is built
    listed_ = true;
  }
  const Input& input = world().input;
  if (Guide* current = showing_.Get(); current && current->IsContentActive()) {
    // Any press ends a lesson; the press still does what it does.
    if (AnyPress(input)) {
      current->Done();
      showing_.Reset();
    }
    return;
  }
  showing_.Reset();

  // The swap hint the session shows at the start waits for the first lessons on level 1.
  const std::optional<Guide::Type> due = Due();
  if (Guide* swap = guides->GetGuide(Guide::Type::SwitchBalls)) {
    if (due && swap->IsContentActive()) {
      swap->content->SetActive(false);
      swapHeld_ = true;
    } else if (!due && swapHeld_) {
      swapHeld_ = false;
      if (!Guide::IsDone(Guide::Type::SwitchBalls)) {
        swap->Show();
      }
    }
    if (swap->IsContentActive() && AnyPress(input)) {
      swap->Done();
    }
  }
  if (!due) {
    return;
  }
  if (Guide* guide = guides->GetGuide(*due); guide && Place(*guide)) {
    guide->Show();
    showing_.Reset(guide);
  }
}
