#include "scenes/TeachingGuides.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "scenes/InterfaceTemplates.h"
#include "scenes/LevelCheck.h"
#include "scenes/UiKit.h"
#include "session/BallShooter.h"
#include "session/MainController.h"
#include "shell/GuideController.h"
#include "shell/LevelController.h"
#include "shell/UiGroup.h"

namespace {

// Where the footer's booster buttons stand, world units from the fitted area's centre.
constexpr Vec3 BOOSTERS_HINT_AT{0, -6.6f, 0};
constexpr Vec3 BOARD_HINT_AT{0, 0.5f, 0};
// Farthest a hint's middle stands from the middle of the board, so all of it shows.
constexpr float HINT_REACH_X = 2;
// Highest a hint's middle stands over a ball: above this it goes under the ball, pointing up.
constexpr float HINT_HIGHEST = 5.4f;
// How far the arrow stands above or below the middle of its hint, interface units.
constexpr float ARROW_OFFSET = 70;
// Half the board's width, world units; a hint as wide as `width` interface units keeps this
// much room on both sides.
constexpr float HALF_SCREEN = 5.4f;
constexpr float HINT_MARGIN = 0.15f;
// How far the arrow may slide from the middle toward its panel's edge, interface units.
constexpr float ARROW_INSET = 60;

// The kinds of ball with a lesson of their own, in the order they are taught when several
// roll in together, and how to tell one.
struct KindLesson {
  Guide::Type type;
  bool (*is)(const Sphere&);
};
constexpr KindLesson KIND_LESSONS[] = {
    {Guide::Type::BoosterBall, [](const Sphere& s) { return s.isBallHasBooster; }},
    {Guide::Type::HiddenBall, [](const Sphere& s) { return s.type == SphereType::Hidden; }},
    {Guide::Type::StoneBall, [](const Sphere& s) { return s.type == SphereType::Convat; }},
    {Guide::Type::IcedBall, [](const Sphere& s) { return s.iceLayer > 0; }},
    {Guide::Type::ChangingBall, [](const Sphere& s) { return s.isAutoChangingColor; }},
    {Guide::Type::ShieldedBall, [](const Sphere& s) { return s.protectLayer > 0; }},
    {Guide::Type::BlackBall, [](const Sphere& s) { return s.type == SphereType::Black; }},
};

// On the board where the player sees it, not still in the tunnel or leaving.
bool InView(const Sphere& ball) {
  const Vec3 p = ball.gameObject()->Position();
  return ball.status == Sphere::Status::Moving && std::fabs(p.x) <= TrackRules::HALF_WIDTH &&
         p.y >= TrackRules::BOTTOM && p.y <= TrackRules::TOP;
}

// The kind lessons a ball is a kind of, a bit for each by its place in KIND_LESSONS; the table
// is unrolled, so each test is made in place.
std::uint32_t KindsOf(const Sphere& ball) {
  return [&ball]<std::size_t... I>(std::index_sequence<I...>) {
    return ((std::uint32_t(KIND_LESSONS[I].is(ball)) << I) | ...);
  }
  (std::make_index_sequence<std::size(KIND_LESSONS)>{});
}

// Which kind lessons have a ball of their kind in view, by their place in KIND_LESSONS: one
// look over the balls for them all.
std::array<bool, std::size(KIND_LESSONS)> LessonsInView() {
  std::uint32_t seen = 0;
  for (const SphereController* controller : SphereController::All()) {
    for (const Sphere* ball : controller->spheres) {
      const std::uint32_t kinds = KindsOf(*ball) & ~seen;
      if (kinds != 0 && InView(*ball)) {
        seen |= kinds;
      }
    }
  }
  std::array<bool, std::size(KIND_LESSONS)> inView{};
  for (std::size_t i = 0; i < inView.size(); ++i) {
    inView[i] = (seen >> i & 1) != 0;
  }
  return inView;
}

bool OnRail() {
  const BallShooter* shooter = BallShooter::instance.Get();
  return shooter && (shooter->type == ShooterType::Up || shooter->type == ShooterType::Down);
}

// Puts the hint by `target` with its arrow on it: above it pointing down, or, near the top of
// the board, under it pointing up. The hint stays whole on the board and its arrow slides
// along it to stay over the target.
void PointAt(Guide& guide, const Vec3& target, float width) {
  const bool below = target.y + Tutor::HINT_RISE > HINT_HIGHEST;
  Vec3 at = target + Vec3{0, below ? -Tutor::HINT_RISE : Tutor::HINT_RISE, 0};
  const float reach = std::max(0.0f, HALF_SCREEN - Ui(width / 2, 0).x - HINT_MARGIN);
  at.x = std::clamp(at.x, -reach, reach);
  GameObject* obj = guide.gameObject();
  obj->SetPosition({at.x, at.y, obj->Position().z});
  GameObject* content = guide.content.Get();
  GameObject* arrow = content ? content->Find("Arrow") : nullptr;
  if (!arrow) {
    return;
  }
  const float slide = width / 2 - ARROW_INSET;
  const float x = std::clamp((target.x - at.x) * 100, -slide, slide);
  arrow->SetLocalPosition(Ui(x, below ? ARROW_OFFSET : -ARROW_OFFSET, arrow->LocalPosition().z));
  if (auto* look = arrow->GetComponent<GuideArrow>()) {
    look->down = !below;
  }
}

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

// A keyboard player's shot or swap counts as a press too, or a lesson would stay for good.
bool AnyPress(const Input& input) {
  return input.PointerPressedThisFrame() || input.SecondaryClickedThisFrame() ||
         BallShooter::SwapKeyPressed(input) || BallShooter::FireKeyPressed(input) ||
         input.BackPressed();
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
  }
  // The first level played after the first win, once the swap lesson is done.
  if (LevelController::HasWonALevel() && Guide::IsDone(Guide::Type::SwitchBalls) &&
      !Guide::IsDone(Guide::Type::UseBoosters)) {
    return Guide::Type::UseBoosters;
  }
  if (session->level == 1) {
    return std::nullopt;
  }
  if (OnRail() && !Guide::IsDone(Guide::Type::RailCannon)) {
    return Guide::Type::RailCannon;
  }
  // Looked for once a frame, and only when a lesson is still to give.
  std::optional<std::array<bool, std::size(KIND_LESSONS)>> inView;
  for (std::size_t i = 0; i < std::size(KIND_LESSONS); ++i) {
    if (Guide::IsDone(KIND_LESSONS[i].type)) {
      continue;
    }
    if (!inView) {
      inView = LessonsInView();
    }
    if ((*inView)[i]) {
      return KIND_LESSONS[i].type;
    }
  }
  return std::nullopt;
}

const Sphere* Tutor::BallFor(Guide::Type type) {
  const auto lesson = std::find_if(std::begin(KIND_LESSONS), std::end(KIND_LESSONS),
                                   [type](const KindLesson& l) { return l.type == type; });
  if (lesson == std::end(KIND_LESSONS)) {
    return nullptr;
  }
  for (const SphereController* controller : SphereController::All()) {
    for (const Sphere* ball : controller->spheres) {
      if (lesson->is(*ball) && InView(*ball)) {
        return ball;
      }
    }
  }
  return nullptr;
}

bool Tutor::Place(Guide& guide) {
  target_.Reset();
  if (const Sphere* ball = BallFor(guide.type)) {
    target_.Reset(ball->gameObject());
    PointAt(guide, ball->gameObject()->Position(), KIND_GUIDE_WIDTH);
    return true;
  }
  if (guide.type == Guide::Type::RailCannon) {
    if (const BallShooter* shooter = BallShooter::instance.Get()) {
      PointAt(guide, shooter->Root().Position(), KIND_GUIDE_WIDTH);
      return true;
    }
    return false;
  }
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
    } else {
      Follow(*current);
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

void Tutor::Follow(Guide& guide) const {
  const GameObject* ball = target_.Get();
  if (!ball) {
    return;  // gone: the hint stays where it last pointed until the next press
  }
  if (const Sphere* sphere = ball->GetComponent<Sphere>(); sphere && InView(*sphere)) {
    PointAt(guide, ball->Position(), KIND_GUIDE_WIDTH);
  }
}
