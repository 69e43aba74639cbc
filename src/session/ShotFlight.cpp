#include "session/ShotFlight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "chain/GameState.h"
#include "chain/Paths.h"
#include "chain/SphereController.h"
#include "engine/Contacts.h"
#include "session/BallShooter.h"
#include "session/Bound.h"
#include "session/Item.h"
#include "session/ItemKinds.h"

// ---- the path -------------------------------------------------------------------------------

void BoardPath::Measure() {
  startDistance.assign(waypoints.size(), 0);
  for (std::size_t i = 1; i < waypoints.size(); ++i) {
    startDistance[i] = startDistance[i - 1] + Distance(waypoints[i - 1], waypoints[i]);
  }
  stretchSegment.clear();
  stretchLength = waypoints.size() >= 2 ? Length() / float(waypoints.size() - 1) : 0;
  if (!(stretchLength > 0) || !std::isfinite(Length())) {
    return;  // nothing to split: the search stays binary
  }
  int segment = 0;
  for (std::size_t k = 0; k + 1 < waypoints.size(); ++k) {
    const float from = float(k) * stretchLength;
    while (segment + 1 < int(waypoints.size()) && startDistance[segment + 1] <= from) {
      ++segment;
    }
    stretchSegment.push_back(segment);
  }
}

int BoardPath::SegmentAt(float along) const {
  const int last = int(waypoints.size()) - 2;
  if (stretchSegment.empty() || std::isnan(along)) {
    const auto after = std::upper_bound(startDistance.begin(), startDistance.end(), along);
    return std::clamp(int(after - startDistance.begin()) - 1, 0, last);
  }
  // From the segment at its stretch's start, a step or two either way finds the last way
  // point at or before it: the one a binary search finds.
  const float stretch = std::clamp(along / stretchLength, 0.0f, float(stretchSegment.size() - 1));
  int k = stretchSegment[std::size_t(stretch)];
  while (k > 0 && startDistance[k] > along) {
    --k;
  }
  while (k + 1 < int(startDistance.size()) && startDistance[k + 1] <= along) {
    ++k;
  }
  return std::min(k, last);
}

float BoardPath::Length() const {
  return startDistance.empty() ? 0 : startDistance.back();
}

Vec3 BoardPath::PointAt(float along) const {
  if (waypoints.size() < 2) {
    return waypoints.empty() ? Vec3{} : waypoints.front();
  }
  along = std::clamp(along, 0.0f, Length());
  const int k = SegmentAt(along);
  const Vec3 step = waypoints[k + 1] - waypoints[k];
  const float length = startDistance[k + 1] - startDistance[k];
  return length > 0 ? waypoints[k] + step * ((along - startDistance[k]) / length) : waypoints[k];
}

Vec3 BoardPath::TangentAt(float along) const {
  if (waypoints.size() < 2) {
    return {};
  }
  const int k = SegmentAt(along);
  return (waypoints[k + 1] - waypoints[k]).Normalized();
}

float BoardPath::AlongOf(const Vec3& point, int index) const {
  if (waypoints.empty()) {
    return 0;
  }
  index = std::clamp(index, 0, int(waypoints.size()) - 1);
  return startDistance[index] + Distance(point, waypoints[index]);
}

float BoardPath::Travel(int index, float seconds) const {
  const BoardBall& ball = balls[index];
  if (ball.easeSeconds <= 0) {
    return ball.pathSpeed * seconds;
  }
  const float easing = std::min(seconds, ball.easeSeconds);
  const float change = ball.finalSpeed - ball.pathSpeed;
  return ball.pathSpeed * seconds + change * easing * easing / (2 * ball.easeSeconds) +
         change * (seconds - easing);
}

float BoardPath::SpeedAfter(int index, float seconds) const {
  const BoardBall& ball = balls[index];
  if (ball.easeSeconds <= 0) {
    return ball.pathSpeed;
  }
  const float f = std::min(seconds / ball.easeSeconds, 1.0f);
  return ball.pathSpeed + (ball.finalSpeed - ball.pathSpeed) * f;
}

Vec3 BoardPath::Predict(int index, float seconds) const {
  const BoardBall& ball = balls[index];
  if (ball.pathSpeed == 0 && ball.easeSeconds <= 0) {
    return ball.position;
  }
  return PointAt(ball.along + Travel(index, seconds));
}

// ---- the flight -----------------------------------------------------------------------------

Vec3 ShotFlight::StartFor(const Vec3& direction, float railX) const {
  const CannonReading& cannon = board_.cannon;
  if (cannon.kind == ShooterType::Rotate) {
    return cannon.root + direction * cannon.mouth.Length();
  }
  return Vec3{railX, cannon.root.y, 0} + Vec3{cannon.mouth.x, cannon.mouth.y, 0};
}

namespace {

// Frames a contact time is moved from its first guess at most.
constexpr int MAX_FRAME_CORRECTION = 3;

// Roots of |r + u t| = reach: the entering time, or none when the line passes by.
std::optional<float> EnterTime(const Vec3& r, const Vec3& u, float reach) {
  const float a = u.SqrLength();
  const float b = 2 * Dot(r, u);
  const float c = r.SqrLength() - reach * reach;
  if (c <= 0) {
    return 0.0f;  // touching already
  }
  const float disc = b * b - 4 * a * c;
  if (a <= 0 || disc < 0) {
    return std::nullopt;
  }
  const float t = (-b - std::sqrt(disc)) / (2 * a);
  if (t < 0) {
    return std::nullopt;  // moving apart
  }
  return t;
}

}  // namespace

std::optional<float> ShotFlight::ContactTime(const Vec3& start, const Vec3& direction, int path,
                                             int index, float reach, float limit) const {
  const BoardPath& p = board_.paths[path];
  const BoardBall& ball = p.balls[index];
  const Vec3 shotVelocity = direction * board_.cannon.shotSpeed;
  // A first guess with the ball moving straight along its path's direction where it is now...
  std::optional<float> t = EnterTime(
      start - ball.position, shotVelocity - TangentNow(path, index) * ball.pathSpeed, reach);
  if (!t) {
    return std::nullopt;
  }
  if (*t > 0 && (ball.pathSpeed != 0 || ball.easeSeconds > 0)) {
    // ... then once more from where it will be by then: the path may bend, the speed change.
    const float along = ball.along + p.Travel(index, *t);
    const Vec3 r = start + shotVelocity * *t - p.PointAt(along);
    const Vec3 u = shotVelocity - p.TangentAt(along) * p.SpeedAfter(index, *t);
    const float a = u.SqrLength();
    const float b = 2 * Dot(r, u);
    const float c = r.SqrLength() - reach * reach;
    const float disc = b * b - 4 * a * c;
    if (a > 0 && disc >= 0) {
      t = std::max(*t + (-b - std::sqrt(disc)) / (2 * a), 0.0f);
    }
  }
  // The first frame at which the two overlap.
  auto overlaps = [&](int frame) {
    const float at = float(frame) * FRAME;
    return (start + shotVelocity * at - p.Predict(index, at)).SqrLength() < reach * reach;
  };
  int frame = std::max(1, int(std::ceil(*t / FRAME - 0.001f)));
  for (int back = 0; back < MAX_FRAME_CORRECTION && frame > 1 && overlaps(frame - 1); ++back) {
    --frame;
  }
  for (int tries = 0; tries < MAX_FRAME_CORRECTION; ++tries, ++frame) {
    if (float(frame) * FRAME > limit) {
      return std::nullopt;
    }
    if (overlaps(frame)) {
      return float(frame) * FRAME;
    }
  }
  return std::nullopt;  // it grazes by between two frames
}

float ShotFlight::ExitTime(const Vec3& start, const Vec3& direction) const {
  float distance = 1e9f;
  if (direction.x > 0) {
    distance = std::min(distance, (Bound::HALF_SIZE.x - start.x) / direction.x);
  } else if (direction.x < 0) {
    distance = std::min(distance, (-Bound::HALF_SIZE.x - start.x) / direction.x);
  }
  if (direction.y > 0) {
    distance = std::min(distance, (Bound::HALF_SIZE.y - start.y) / direction.y);
  } else if (direction.y < 0) {
    distance = std::min(distance, (-Bound::HALF_SIZE.y - start.y) / direction.y);
  }
  return std::max(distance, 0.0f) / std::max(board_.cannon.shotSpeed, 0.001f);
}

bool ShotFlight::FarFromLine(const Vec3& start, const Vec3& direction, const BoardBall& ball,
                             float reach, float limit) {
  const Vec3 rel = ball.position - start;
  const float s = Dot(rel, direction);
  const float margin =
      std::max(std::fabs(ball.pathSpeed), std::fabs(ball.finalSpeed)) * limit + reach;
  if (s < -margin) {
    return true;
  }
  // Whether the distance from the line is over the margin, told from its square (exact in
  // double) without the root, but where the root's rounding could decide.
  const float square = (rel - direction * s).SqrLength();
  const double marginSquare = double(margin) * double(margin);
  if (margin > 0 && double(square) > marginSquare * (1 + 1e-6)) {
    return true;
  }
  if (margin > 0 && double(square) <= marginSquare) {
    return false;
  }
  return std::sqrt(square) > margin;
}

bool ShotFlight::OutOfReach(const Vec3& start, const Vec3& direction, const BoardBall& ball,
                            float reach, float limit) const {
  if (FarFromLine(start, direction, ball, reach, limit)) {
    return true;
  }
  // A unit more than the shot's travel, the ball's and the reach together, so rounding never
  // rules out a ball the flight would touch.
  constexpr float SLACK = 1;
  const float ahead = Dot(ball.position - start, direction);
  const float travel = board_.cannon.shotSpeed * limit +
                       std::max(std::fabs(ball.pathSpeed), std::fabs(ball.finalSpeed)) * limit;
  return ahead > travel + reach + SLACK;
}

std::optional<float> ShotFlight::ItemTime(const Vec3& start, const Vec3& velocity,
                                          const BoardItem& item, float reach, float limit) {
  const std::optional<float> t = EnterTime(start - item.position, velocity, reach);
  if (!t) {
    return std::nullopt;
  }
  for (int frame = std::max(1, int(std::ceil(*t / FRAME - 0.001f))); float(frame) * FRAME <= limit;
       ++frame) {
    const Vec3 shot = start + velocity * (float(frame) * FRAME);
    if ((shot - item.position).SqrLength() < reach * reach) {
      return float(frame) * FRAME;
    }
    if (Dot(shot - item.position, velocity) > 0) {
      return std::nullopt;  // past it
    }
  }
  return std::nullopt;
}

const Vec3& ShotFlight::TangentNow(int path, int index) const {
  if (tangents_.empty()) {
    tangents_.resize(board_.paths.size());
  }
  std::vector<Vec3>& known = tangents_[std::size_t(path)];
  const BoardPath& p = board_.paths[std::size_t(path)];
  if (known.empty()) {
    known.reserve(p.balls.size());
    for (const BoardBall& ball : p.balls) {
      known.push_back(p.TangentAt(ball.along));
    }
  }
  return known[std::size_t(index)];
}

float ShotFlight::EarliestContact(const Vec3& start, const Vec3& direction, const BoardBall& ball,
                                  float reach) const {
  // Within a unit of slack, as OutOfReach, so rounding never puts a ball after its contact.
  constexpr float SLACK = 1;
  const float closing =
      board_.cannon.shotSpeed + std::max(std::fabs(ball.pathSpeed), std::fabs(ball.finalSpeed));
  const float ahead = Dot(ball.position - start, direction);
  return closing > 0 ? (ahead - reach - SLACK) / closing : 0;
}

ShotHit ShotFlight::Cast(const Vec3& start, const Vec3& direction) const {
  return Cast(start, direction, CONTACT, near_);
}

ShotHit ShotFlight::Cast(const Vec3& start, const Vec3& direction, float reach,
                         std::vector<NearBall>& near) const {
  const float limit = ExitTime(start, direction);
  // The balls within reach, tried in the order they could first be touched: once one is hit,
  // every ball that cannot be touched before it is passed over without a look.
  near.clear();
  for (int p = 0; p < int(board_.paths.size()); ++p) {
    const BoardPath& path = board_.paths[p];
    for (int i = 0; i < int(path.balls.size()); ++i) {
      const BoardBall& ball = path.balls[i];
      if (ball.hittable && !OutOfReach(start, direction, ball, reach, limit)) {
        near.push_back({EarliestContact(start, direction, ball, CONTACT), p, i});
      }
    }
  }
  std::sort(near.begin(), near.end(), [](const NearBall& a, const NearBall& b) {
    return a.earliest < b.earliest ||
           (a.earliest == b.earliest &&
            (a.path < b.path || (a.path == b.path && a.index < b.index)));
  });
  ShotHit hit;
  float best = limit;
  for (const NearBall& c : near) {
    if (c.earliest > best) {
      break;  // this one and all after it are touched later than the hit, if at all
    }
    const BoardBall& ball = board_.paths[c.path].balls[c.index];
    if (OutOfReach(start, direction, ball, CONTACT, best)) {
      continue;
    }
    const std::optional<float> t = ContactTime(start, direction, c.path, c.index, CONTACT, best);
    // In the same frame as the hit so far, the ball listed first wins.
    const bool listedFirst = hit.kind == ShotHit::Kind::Ball &&
                             (c.path < hit.path || (c.path == hit.path && c.index < hit.index));
    if (t && (*t < best || (*t == best && listedFirst))) {
      best = *t;
      hit.kind = ShotHit::Kind::Ball;
      hit.path = c.path;
      hit.index = c.index;
    }
  }
  const Vec3 velocity = direction * board_.cannon.shotSpeed;
  for (int i = 0; i < int(board_.items.size()); ++i) {
    const BoardItem& item = board_.items[i];
    const std::optional<float> t = ItemTime(start, velocity, item, item.radius + SHOT_RADIUS, best);
    if (t && *t < best) {
      best = *t;
      hit = ShotHit{};
      hit.kind = ShotHit::Kind::Item;
      hit.index = i;
    }
  }
  if (hit.kind == ShotHit::Kind::None) {
    hit.time = limit;
    return hit;
  }
  hit.time = best;
  hit.shotAt = start + velocity * best;
  if (hit.kind == ShotHit::Kind::Ball) {
    const BoardPath& path = board_.paths[hit.path];
    hit.targetAlong = path.balls[hit.index].along + path.Travel(hit.index, best);
    hit.targetAt = path.Predict(hit.index, best);
  } else {
    hit.targetAt = board_.items[hit.index].position;
  }
  return hit;
}

namespace {

Vec3 Flat(Vec3 v) {
  v.z = 0;
  return v;
}

// A path's way points as the board reads them (flat, measured), kept from the last reading:
// the way points of a level never change, and the built-in player reads the board most frames.
struct MeasuredPath {
  std::vector<Vec3> source;  // the path's way points this was made from
  BoardPath flat;            // its way points and start distances only
};

bool SameWaypoints(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0);
}

void ReadWaypoints(const std::vector<Vec3>& waypoints, int index, BoardPath& path) {
  static std::array<MeasuredPath, Paths::MAX_PATHS> known;
  MeasuredPath& measured = known[std::size_t(index)];
  if (!SameWaypoints(measured.source, waypoints)) {
    measured.source = waypoints;
    measured.flat.waypoints.clear();
    for (const Vec3& w : waypoints) {
      measured.flat.waypoints.push_back(Flat(w));
    }
    measured.flat.Measure();
  }
  path.waypoints = measured.flat.waypoints;
  path.startDistance = measured.flat.startDistance;
  path.stretchSegment = measured.flat.stretchSegment;
  path.stretchLength = measured.flat.stretchLength;
}

std::optional<SphereType> TypeIn(const Slot& slot, int& colorIndex) {
  const Sphere* ball = slot.sphere.Get();
  if (!ball) {
    return std::nullopt;
  }
  colorIndex = ball->colorIndex;
  return ball->type;
}

}  // namespace

Board ReadBoard(World& world) {
  Board board;
  const Paths* paths = Paths::instance.Get();
  for (const SphereController* controller : SphereController::All()) {
    BoardPath& path = board.paths.emplace_back();
    if (paths && controller->index >= 0 && controller->index < paths->Count()) {
      ReadWaypoints(paths->waypoints[controller->index], controller->index, path);
    } else {
      path.Measure();
    }
    const Sphere* before = nullptr;
    const Sphere* beforeHead = nullptr;
    for (Sphere* sphere : controller->spheres) {
      // Balls are listed front first, so a ball led by the one listed before it shares its
      // head; only the first ball of each segment walks its links.
      const Sphere* leader = sphere->leader();
      const Sphere* head = leader && leader == before ? beforeHead : Sphere::GetHead(sphere);
      before = sphere;
      beforeHead = head;
      const bool rolling =
          head->status == Sphere::Status::Moving && !head->isPausing && !GameState::pauseGame;
      const Collider* volume = sphere->gameObject()->GetComponent<Collider>();
      BoardBall ball;
      ball.position = Flat(sphere->gameObject()->Position());
      ball.along = path.AlongOf(ball.position, sphere->pathIndex);
      ball.pathSpeed = rolling ? head->speed * float(head->direction()) : 0;
      ball.finalSpeed = ball.pathSpeed;
      if (rolling && !head->HasStarted()) {
        // A new leader enters fast and eases down to the path's speed over the slow-down.
        ball.pathSpeed =
            head->GetRemainingTime() > 0 ? Sphere::ENTRY_SPEED : controller->defaultSpeed;
        ball.finalSpeed = controller->defaultSpeed;
        ball.easeSeconds = head->GetRemainingTime();
      } else if (rolling && head->tweeningTo && head->GetRemainingTime() > 0) {
        // An eased change (the entry slow-down) runs until the wave's slow-down time is over.
        ball.finalSpeed = *head->tweeningTo * float(head->direction());
        ball.easeSeconds = head->GetRemainingTime();
      }
      ball.type = sphere->type;
      ball.linkedAhead = sphere->leader() != nullptr;
      ball.covered = sphere->iceLayer > 0 || sphere->protectLayer > 0;
      ball.hittable = sphere->status == Sphere::Status::Moving &&
                      sphere->type != Sphere::Type::Pusher && (!volume || volume->enabled);
      path.balls.push_back(ball);
    }
  }
  for (const Item* item : Item::InWorld(world)) {
    const Collider* volume = item->gameObject()->GetComponent<Collider>();
    if (item->IsCollected() || !volume || !volume->enabled) {
      continue;
    }
    BoardItem& seen = board.items.emplace_back();
    seen.position = Flat(item->gameObject()->Position() + volume->offset);
    seen.radius = volume->radius * std::fabs(item->gameObject()->LossyScale().x);
    seen.useful = dynamic_cast<const ItemCoin*>(item) == nullptr;
  }
  if (const BallShooter* shooter = BallShooter::instance.Get()) {
    CannonReading& cannon = board.cannon;
    cannon.kind = shooter->type;
    cannon.root = Flat(shooter->Root().Position());
    if (const Sphere* loaded = shooter->slots[0].sphere.Get()) {
      cannon.mouth = Flat(loaded->gameObject()->Position()) - cannon.root;
    } else if (const GameObject* seat = shooter->slots[0].transform.Get()) {
      cannon.mouth = Flat(seat->Position()) - cannon.root;
    }
    cannon.shotSpeed = shooter->slomotion ? Sphere::SLOMOTION_SPEED : Sphere::FLYING_SPEED;
    cannon.current = TypeIn(shooter->slots[0], cannon.currentColorIndex);
    cannon.next = TypeIn(shooter->slots[1], cannon.nextColorIndex);
  }
  return board;
}
