#include "observe/ShotPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "chain/MultiColorGroup.h"

namespace {

// ---- scoring ------------------------------------------------------------------------------
// A pair waits for the next ball of its colour: a small gain.
constexpr float PAIR_VALUE = 0.4f;
// A ball that matches nothing lengthens the chain.
constexpr float WASTE_COST = 0.6f;
// Pushing the front segment on toward the hole costs more the nearer the front is to it.
constexpr float PUSH_COST = 0.3f;
constexpr float URGENT_PUSH_COST = 1.5f;
// Firing off the board throws the ball away and costs the time of its flight.
constexpr float MISS_COST = 0.9f;
constexpr float MISS_COST_PER_SECOND = 0.2f;
// Each further explosion of a chain reaction.
constexpr float REACTION_BONUS = 1;
// An explosion of four or more may leave a pick-up item; while a black ball is on the board
// an item is the way to a ball that removes it.
constexpr float ITEM_CHANCE_BONUS = 0.6f;
constexpr float ITEM_CHANCE_BONUS_FOR_BLACK = 2.5f;
// Balls that no ball of the cannon matches: a black one goes only with a bomb, a multicolour
// or a colour shot (else it ends in the hole, costing a life); an obstacle goes with any shot;
// a hidden one shows its colour beside an explosion.
constexpr float BLACK_BONUS = 3;
constexpr float OBSTACLE_BONUS = 0.5f;
constexpr float HIDDEN_BONUS = 0.3f;
// While a black ball is on the board a bomb, multicolour or colour shot is kept for it: fired
// elsewhere it is worth this much less.
constexpr float KEEP_FOR_BLACK = 3.5f;
// A pair whose neighbours on both sides have one colour sets up a chain reaction, worth more
// when the meeting runs make four or more.
constexpr float SETUP_BONUS = 0.6f;
constexpr float BIG_SETUP_BONUS = 1.2f;
// A hidden ball beside an explosion shows its colour.
constexpr float REVEAL_BONUS = 0.2f;
// A colour shot paints a run that the next ball of that colour can blow up.
constexpr float PAINTED_BALL_VALUE = 0.45f;
constexpr float USEFUL_ITEM_VALUE = 4;
constexpr float COIN_ITEM_VALUE = 0.1f;
// The front ball counts as close to the hole within this path distance of it; balls this far
// behind the front weigh e times less.
constexpr float URGENT_DISTANCE = 12;
constexpr float CLOSENESS_SPAN = 4;
constexpr float URGENCY_BOOST = 2;
// A shot through a boss costs it a heart unit; worth about a pair, so a good match still
// comes first and a shot that would do little on the chains goes through the boss.
constexpr float BOSS_HIT_VALUE = 1.5f;
// The longest chain reaction followed.
constexpr int MAX_REACTIONS = 8;

// ---- aiming -------------------------------------------------------------------------------
// Sideways aim offsets around a ball's centre: the touch point decides the insertion side.
constexpr std::array<float, 5> AIM_OFFSETS{0, 0.13f, -0.13f, 0.26f, -0.26f};
// Lines that leave the board for a turning cannon (down first: the quickest way out), and
// the spacing of the vertical ones a rail cannon can try.
constexpr std::array<Vec3, 5> MISS_DIRECTIONS{
    {{0, -1, 0}, {0.5f, -0.866f, 0}, {-0.5f, -0.866f, 0}, {1, 0, 0}, {-1, 0, 0}}};
constexpr float RAIL_MISS_STEP = 0.5f;
constexpr float RAIL_HALF_RANGE = 5;
// Each refinement of a lead takes the flight time to where the ball will be by then.
constexpr int LEAD_ITERATIONS = 4;
constexpr float SLOT = 0.52f;  // path distance between two linked balls
constexpr Vec3 UP{0, 1, 0};

// The chain of one path as the scoring simulates it.
struct SimBall {
  SphereType type;
  bool linked;  // joined to the ball before it
  bool covered;
  float along;
};

float HardBonus(SphereType type) {
  switch (type) {
    case SphereType::Black:
      return BLACK_BONUS;
    case SphereType::Convat:
      return OBSTACLE_BONUS;
    case SphereType::Hidden:
      return HIDDEN_BONUS;
    default:
      return 0;
  }
}

bool IsSpecialShot(SphereType type) {
  return type == SphereType::Bomb || type == SphereType::MultiColor || type == SphereType::Color;
}

// First index of the run of `list[k]`'s kind that ends at k, following the links forward.
int RunFront(const std::vector<SimBall>& list, int k) {
  while (k > 0 && list[k].linked && list[k - 1].type == list[k].type) {
    --k;
  }
  return k;
}

// Last index of the run of `list[k]`'s kind that starts at k, following the links back.
int RunBack(const std::vector<SimBall>& list, int k) {
  while (k + 1 < int(list.size()) && list[k + 1].linked && list[k + 1].type == list[k].type) {
    ++k;
  }
  return k;
}

// The simulated chain as the game's multicolour rule reads it, balls by list index.
struct SimChain {
  using Ball = int;
  static constexpr int NONE = -1;
  const std::vector<SimBall>& list;

  int NewLeader(int k) const {
    return k > 0 && list[k].linked && ReachedAhead(list[k - 1].type) ? k - 1 : NONE;
  }
  int NewFollower(int k) const {
    return k + 1 < int(list.size()) && list[k + 1].linked && ReachedBehind(list[k + 1].type) ? k + 1
                                                                                             : NONE;
  }
  std::vector<int> Run(int k) const {
    std::vector<int> run;
    for (int i = RunFront(list, k); i <= RunBack(list, k); ++i) {
      run.push_back(i);
    }
    return run;
  }
};

// What a shot does to one path: balls removed (weighted), reactions and so on.
struct Outcome {
  float itemChance = ITEM_CHANCE_BONUS;  // what an explosion of four or more is worth extra
  float weighted = 0;
  int reactions = 0;
  int bigExplosions = 0;  // of four balls or more
  float hard = 0;         // bonuses of the hard balls that went
  int revealed = 0;

  float Value() const {
    return weighted + REACTION_BONUS * float(reactions) + itemChance * float(bigExplosions) + hard +
           REVEAL_BONUS * float(revealed);
  }
};

// Balls up to two ahead along the links (pushers included), the ball, and up to two behind
// (stopping before a pusher): what a bomb marks and a colour shot paints.
std::pair<int, int> AroundSpan(const std::vector<SimBall>& list, int k) {
  int lo = k;
  for (int n = 0; n < 2 && lo > 0 && list[lo].linked; ++n) {
    --lo;
  }
  int hi = k;
  for (int n = 0; n < 2 && hi + 1 < int(list.size()) && list[hi + 1].linked &&
                  list[hi + 1].type != SphereType::Pusher;
       ++n) {
    ++hi;
  }
  return {lo, hi};
}

}  // namespace

// ---- geometry -------------------------------------------------------------------------------

Vec3 ShotPlanner::Lead(int path, int index, float* seconds) const {
  const BoardPath& p = board_.paths[path];
  const float speed = std::max(board_.cannon.shotSpeed, 0.001f);
  Vec3 target = p.balls[index].position;
  float t = 0;
  for (int i = 0; i < LEAD_ITERATIONS; ++i) {
    float distance = 0;
    if (board_.cannon.kind == ShooterType::Rotate) {
      const Vec3 direction = (target - board_.cannon.root).Normalized();
      distance = Distance(target, StartFor(direction, 0));
    } else {
      distance = target.y - StartFor(UP, target.x).y;
    }
    t = std::max(distance - CONTACT, 0.0f) / speed;
    target = p.Predict(index, t);
  }
  if (seconds) {
    *seconds = t;
  }
  return target;
}

bool ShotPlanner::FlightClear(const Vec3& start, const Vec3& direction, int path, int index) const {
  const float limit = ExitTime(start, direction);
  const std::optional<float> reach = ContactTime(start, direction, path, index, CONTACT, limit);
  if (!reach) {
    return false;
  }
  flight_.Cast(start, direction, CONTACT + CLEARANCE, near_);
  return ClearUntil(start, direction, path, index, *reach, near_);
}

bool ShotPlanner::ClearUntil(const Vec3& start, const Vec3& direction, int path, int index,
                             float reach, const std::vector<NearBall>& near) const {
  // Another ball touched in the same frame may be the one the game sees first.
  const float wide = CONTACT + CLEARANCE;
  for (const NearBall& n : near) {
    if ((n.path == path && n.index == index) ||
        flight_.OutOfReach(start, direction, board_.paths[n.path].balls[n.index], wide, reach)) {
      continue;
    }
    const std::optional<float> touch = ContactTime(start, direction, n.path, n.index, wide, reach);
    if (touch &&
        (*touch < reach || ContactTime(start, direction, n.path, n.index, CONTACT, reach))) {
      return false;
    }
  }
  const Vec3 velocity = direction * board_.cannon.shotSpeed;
  for (const BoardItem& item : board_.items) {
    if (ShotFlight::ItemTime(start, velocity, item, item.radius + SHOT_RADIUS + CLEARANCE, reach)) {
      return false;
    }
  }
  return true;
}

bool ShotPlanner::ItemClear(const Vec3& start, const Vec3& direction, const ShotHit& hit,
                            const std::vector<NearBall>& near) const {
  // A ball touched in the same frame as the item may take the shot first.
  const float wide = CONTACT + CLEARANCE;
  for (const NearBall& n : near) {
    if (!flight_.OutOfReach(start, direction, board_.paths[n.path].balls[n.index], wide,
                            hit.time) &&
        ContactTime(start, direction, n.path, n.index, wide, hit.time)) {
      return false;
    }
  }
  return true;
}

bool ShotPlanner::InsertsAhead(int path, float targetAlong, const Vec3& shotAt,
                               const Vec3& direction) const {
  const auto [a, b] = Slots(path, targetAlong);
  return InsertsAhead(a, b, shotAt, direction);
}

std::pair<Vec3, Vec3> ShotPlanner::Slots(int path, float targetAlong) const {
  const BoardPath& p = board_.paths[path];
  const Vec3 target = p.PointAt(targetAlong);
  if (targetAlong + SLOT <= p.Length() && targetAlong - SLOT >= 0) {
    return {p.PointAt(targetAlong + SLOT), p.PointAt(targetAlong - SLOT)};
  }
  // Past an end of the path the slots lie straight along its direction.
  const Vec3 d = p.TangentAt(targetAlong);
  return {target + d * SLOT, target - d * SLOT};
}

bool ShotPlanner::InsertsAhead(const Vec3& a, const Vec3& b, const Vec3& shotAt,
                               const Vec3& direction) {
  const float dA = (shotAt - a).SqrLength();
  const float dB = (shotAt - b).SqrLength();
  const float angA = AngleDegrees(direction, a - shotAt);
  const float angB = AngleDegrees(direction, b - shotAt);
  if (dA < dB) {
    return dA <= dB / 1.5f || !(angB < angA / 1.5f);
  }
  return dB > dA / 1.5f && angA < angB / 1.5f;
}

// ---- scoring --------------------------------------------------------------------------------

float ShotPlanner::Weight(int path, float along) const {
  const BoardPath& p = board_.paths[path];
  if (p.balls.empty()) {
    return 1;
  }
  const float front = p.balls.front().along;
  const float urgency = std::clamp(1 - (p.Length() - front) / URGENT_DISTANCE, 0.0f, 1.0f);
  return 1 + URGENCY_BOOST * urgency * std::exp(-std::max(front - along, 0.0f) / CLOSENESS_SPAN);
}

namespace {

// Explodes list[lo..hi], then follows the gap: when its two ends have one colour, the front
// part rolls back, the ends meet, and a run of three or more explodes again.
template <class WeightOf>
void Cascade(std::vector<SimBall>& list, int lo, int hi, Outcome& out, const WeightOf& weight) {
  for (int reaction = 0; reaction <= MAX_REACTIONS; ++reaction) {
    if (reaction > 0) {
      ++out.reactions;
    }
    if (hi - lo + 1 >= 4) {
      ++out.bigExplosions;
    }
    bool survivors = false;
    for (int k = lo; k <= hi; ++k) {
      survivors = survivors || list[k].covered;
      if (!list[k].covered) {
        out.weighted += weight(list[k].along);
        out.hard += HardBonus(list[k].type);
      }
    }
    if (lo > 0 && list[lo].linked && list[lo - 1].type == SphereType::Hidden) {
      ++out.revealed;
    }
    if (hi + 1 < int(list.size()) && list[hi + 1].linked &&
        list[hi + 1].type == SphereType::Hidden) {
      ++out.revealed;
    }
    if (survivors) {
      return;  // layered balls stay in the gap: nothing rolls back
    }
    list.erase(list.begin() + lo, list.begin() + hi + 1);
    if (lo == 0 || lo >= int(list.size())) {
      return;
    }
    list[lo].linked = false;
    // Black balls match one another too, so black ends meet like a colour's.
    const SphereType end = list[lo - 1].type;
    if (end != list[lo].type || !(IsOrdinaryColor(end) || end == SphereType::Black)) {
      return;
    }
    // The ends meet and link up.
    list[lo].linked = true;
    const int front = RunFront(list, lo - 1);
    const int back = RunBack(list, lo);
    if (back - front + 1 < 3) {
      return;
    }
    lo = front;
    hi = back;
  }
}

}  // namespace

float ShotPlanner::Value(SphereType type, int colorIndex, int path, int index, bool ahead) const {
  const BoardPath& p = board_.paths[path];
  std::vector<SimBall> list;
  list.reserve(p.balls.size() + 1);
  for (const BoardBall& b : p.balls) {
    list.push_back({b.type, b.linkedAhead, b.covered, b.along});
  }
  auto weight = [this, path](float along) { return Weight(path, along); };
  Outcome out;
  out.itemChance = blackOnBoard_ ? ITEM_CHANCE_BONUS_FOR_BLACK : ITEM_CHANCE_BONUS;
  const SimBall target = list[index];

  if (type == SphereType::Color) {
    const auto [lo, hi] = AroundSpan(list, index);
    const auto paint = SphereType(std::clamp(colorIndex, 0, NUM_ORDINARY_COLORS - 1));
    float converted = 0;
    for (int k = lo; k <= hi; ++k) {
      if (list[k].type != SphereType::Convat) {
        converted += HardBonus(list[k].type);
        list[k].type = paint;
      }
    }
    const int run =
        list[index].type == paint ? RunBack(list, index) - RunFront(list, index) + 1 : 0;
    return (PAINTED_BALL_VALUE * float(run) + converted) * weight(target.along);
  }

  if (type == SphereType::Bomb) {
    const auto [lo, hi] = AroundSpan(list, index);
    // The marked balls bridge; beyond them the run goes on through the touched ball's kind.
    int front = lo;
    while (front > 0 && list[front].linked && list[front - 1].type == target.type) {
      --front;
    }
    int back = hi;
    while (back + 1 < int(list.size()) && list[back + 1].linked &&
           list[back + 1].type == target.type) {
      ++back;
    }
    if (list[front].type == SphereType::Hidden) {
      return 0;  // a group led by a hidden ball never goes
    }
    Cascade(list, front, back, out, weight);
    return out.Value();
  }

  if (target.type == SphereType::Convat) {
    // The shot and the obstacle both go; the gap closes as after an explosion.
    Cascade(list, index, index, out, weight);
    return out.Value();
  }

  // Insertion beside the touched ball.
  const int at = ahead ? index : index + 1;
  SimBall shot{type, true, false, target.along + (ahead ? SLOT / 2 : -SLOT / 2)};
  if (ahead) {
    shot.linked = target.linked;
    list[index].linked = true;
  }
  list.insert(list.begin() + at, shot);

  int lo = at, hi = at;
  if (type == SphereType::MultiColor) {
    const bool segmentHead = !shot.linked;
    if (segmentHead && at > 0 && list[at - 1].type != SphereType::Pusher) {
      lo = hi = at;  // no match while it leads a segment with another one ahead
    } else if (const std::vector<int> group = MultiColorGroup(SimChain{list}, at); !group.empty()) {
      lo = group.front();
      hi = group.back();
    }
  } else {
    lo = RunFront(list, at);
    hi = RunBack(list, at);
  }

  const int run = hi - lo + 1;
  if (run >= 3 && list[lo].type != SphereType::Hidden) {
    Cascade(list, lo, hi, out, weight);
    return out.Value();
  }

  // Nothing goes: the ball lengthens its segment, and pushes the front on when it joins the
  // front segment.
  const bool atBack = at > 0 && at == int(list.size()) - 1;
  bool frontSegment = true;
  for (int k = 1; frontSegment && k <= at; ++k) {
    frontSegment = list[k].linked;
  }
  const bool pushesFront = frontSegment && !atBack;
  const float urgency = weight(list.front().along) - 1;
  const float push = pushesFront ? PUSH_COST + URGENT_PUSH_COST * urgency : 0;
  if (run < 2) {
    return -WASTE_COST - push;
  }
  // Once this pair goes, matching neighbours meet.
  float setup = 0;
  if (lo > 0 && hi + 1 < int(list.size()) && list[lo].linked && list[hi + 1].linked &&
      list[lo - 1].type == list[hi + 1].type && IsOrdinaryColor(list[lo - 1].type)) {
    const int meeting = (lo - RunFront(list, lo - 1)) + (RunBack(list, hi + 1) - hi);
    setup = meeting >= 4 ? BIG_SETUP_BONUS : SETUP_BONUS;
  }
  return PAIR_VALUE + setup - push;
}

// ---- choosing -------------------------------------------------------------------------------

void ShotPlanner::AddLine(const Vec3& start, const Vec3& direction,
                          std::vector<ShotLine>& lines) const {
  // A line's outcome depends on nothing but its start and direction on one board, so a line
  // met before (bit for bit) is taken as it was found.
  static_assert(sizeof(Vec3) == 3 * sizeof(std::uint32_t));
  LineKey key;
  std::memcpy(key.bits.data(), &start, sizeof(Vec3));
  std::memcpy(key.bits.data() + 3, &direction, sizeof(Vec3));
  const auto [at, added] = tried_.try_emplace(key);
  TriedLine& tried = at->second;
  if (added) {
    tried.line = ShotLine{start, direction, {}};
    tried.kept = TraceLine(tried.line);
  }
  if (tried.kept) {
    lines.push_back(tried.line);
  }
}

std::size_t ShotPlanner::LineKeyHash::operator()(const LineKey& key) const {
  std::size_t hash = 14695981039346656037u;
  for (const std::uint32_t word : key.bits) {
    hash = (hash ^ word) * 1099511628211u;
  }
  return hash;
}

bool ShotPlanner::TraceLine(ShotLine& line) const {
  const Vec3& start = line.start;
  const Vec3& direction = line.direction;
  // One look over the board finds the hit and every ball the checks below need.
  line.hit = flight_.Cast(start, direction, CONTACT + CLEARANCE, near_);
  if (line.hit.kind == ShotHit::Kind::Item && !ItemClear(start, direction, line.hit, near_)) {
    return false;
  }
  if (line.hit.kind == ShotHit::Kind::Ball) {
    // The hit's contact time is the one FlightClear would find again.
    if (!ClearUntil(start, direction, line.hit.path, line.hit.index, line.hit.time, near_)) {
      return false;
    }
    const Vec3 later =
        line.hit.shotAt + direction * (board_.cannon.shotSpeed * ShotFlight::FRAME / 2);
    const auto [a, b] = Slots(line.hit.path, line.hit.targetAlong);
    line.aheadAtTouch = InsertsAhead(a, b, line.hit.shotAt, direction);
    line.aheadLater = InsertsAhead(a, b, later, direction);
  }
  return true;
}

std::vector<ShotLine> ShotPlanner::Lines() const {
  std::vector<ShotLine> lines;
  const CannonReading& cannon = board_.cannon;
  const bool rail = cannon.kind != ShooterType::Rotate;
  for (int p = 0; p < int(board_.paths.size()); ++p) {
    for (int i = 0; i < int(board_.paths[p].balls.size()); ++i) {
      if (!board_.paths[p].balls[i].hittable) {
        continue;
      }
      const Vec3 target = Lead(p, i);
      if (rail) {
        if (target.y <= StartFor(UP, target.x).y) {
          continue;  // behind the rail: out of reach
        }
        for (const float offset : AIM_OFFSETS) {
          const float x = std::clamp(target.x + offset, -RAIL_HALF_RANGE, RAIL_HALF_RANGE);
          AddLine(StartFor(UP, x), UP, lines);
        }
        continue;
      }
      const Vec3 toward = (target - cannon.root).Normalized();
      if (toward.SqrLength() == 0) {
        continue;
      }
      const Vec3 side{-toward.y, toward.x, 0};
      for (const float offset : AIM_OFFSETS) {
        const Vec3 direction = (target + side * offset - cannon.root).Normalized();
        AddLine(StartFor(direction, 0), direction, lines);
      }
    }
  }
  for (const BoardItem& item : board_.items) {
    if (rail) {
      AddLine(StartFor(UP, item.position.x), UP, lines);
    } else if (const Vec3 d = (item.position - cannon.root).Normalized(); d.SqrLength() > 0) {
      AddLine(StartFor(d, 0), d, lines);
    }
  }
  if (rail) {
    for (float x = -RAIL_HALF_RANGE; x <= RAIL_HALF_RANGE; x += RAIL_MISS_STEP) {
      AddLine(StartFor(UP, x), UP, lines);
    }
  } else {
    for (const Vec3& d : MISS_DIRECTIONS) {
      AddLine(StartFor(d, 0), d, lines);
    }
  }
  AddBossLines(lines);
  return lines;
}

float ShotPlanner::LineValue(const ShotLine& line, SphereType type, int colorIndex,
                             ValueMemo& memo) const {
  const float bosses = BossValue(line);
  switch (line.hit.kind) {
    case ShotHit::Kind::None:
      return bosses - MISS_COST - MISS_COST_PER_SECOND * line.hit.time;
    case ShotHit::Kind::Item:
      return bosses + (board_.items[line.hit.index].useful ? USEFUL_ITEM_VALUE : COIN_ITEM_VALUE);
    case ShotHit::Kind::Ball:
      break;
  }
  // Several lines land on one ball on one side: each landing is valued once.
  auto value = [&](bool ahead) {
    std::vector<std::optional<float>>& known = memo[std::size_t(line.hit.path)];
    if (known.empty()) {
      known.resize(2 * board_.paths[std::size_t(line.hit.path)].balls.size());
    }
    std::optional<float>& v = known[2 * std::size_t(line.hit.index) + (ahead ? 1 : 0)];
    if (!v) {
      v = Value(type, colorIndex, line.hit.path, line.hit.index, ahead);
    }
    return *v;
  };
  const float atTouch = value(line.aheadAtTouch);
  if (line.aheadLater == line.aheadAtTouch) {
    return bosses + atTouch;
  }
  // Either side may happen: count on the worse.
  return bosses + std::min(atTouch, value(line.aheadLater));
}

float ShotPlanner::BossValue(const ShotLine& line) const {
  float worth = 0;
  const Vec3 shot = line.direction * board_.cannon.shotSpeed;
  for (const BoardBoss& boss : board_.bosses) {
    // Closest approach of the shot to the boss, both moving straight, before the shot's
    // flight ends.
    const Vec3 from = line.start - boss.position;
    const Vec3 relative = shot - boss.velocity;
    const float speed2 = relative.SqrLength();
    const float t = speed2 > 0 ? std::clamp(-Dot(from, relative) / speed2, 0.0f, line.hit.time) : 0;
    const Vec3 apart = from + relative * t;
    // A margin inside the edge: the boss is followed only roughly.
    const float reach = boss.radius + SHOT_RADIUS - CLEARANCE * 2;
    if (Vec3{apart.x, apart.y, 0}.SqrLength() < reach * reach) {
      worth += BOSS_HIT_VALUE * boss.worth;
    }
  }
  return worth;
}

void ShotPlanner::AddBossLines(std::vector<ShotLine>& lines) const {
  const CannonReading& cannon = board_.cannon;
  for (const BoardBoss& boss : board_.bosses) {
    // Lead the boss by the shot's flight time, refined once.
    Vec3 target = boss.position;
    for (int pass = 0; pass < 2; ++pass) {
      const float seconds = Distance(target, cannon.root) / cannon.shotSpeed;
      target = boss.position + boss.velocity * seconds;
    }
    if (cannon.kind != ShooterType::Rotate) {
      const float x = std::clamp(target.x, -RAIL_HALF_RANGE, RAIL_HALF_RANGE);
      if (target.y > StartFor(UP, x).y) {
        AddLine(StartFor(UP, x), UP, lines);
      }
      continue;
    }
    const Vec3 toward = (target - cannon.root).Normalized();
    if (toward.SqrLength() > 0) {
      AddLine(StartFor(toward, 0), toward, lines);
    }
  }
}

ShotPlan ShotPlanner::Best(const std::vector<ShotLine>& lines, SphereType type,
                           int colorIndex) const {
  ShotPlan best;
  ValueMemo memo(board_.paths.size());
  for (const ShotLine& line : lines) {
    const float score = LineValue(line, type, colorIndex, memo);
    if (best.action == ShotPlan::Action::Wait || score > best.score) {
      best.action = ShotPlan::Action::Fire;
      best.line = line;
      best.score = score;
    }
  }
  return best;
}

ShotPlan ShotPlanner::Plan(bool mayExchange) const {
  const CannonReading& cannon = board_.cannon;
  bool anyBall = false;
  for (const BoardPath& p : board_.paths) {
    for (const BoardBall& b : p.balls) {
      anyBall = anyBall || b.hittable;
    }
  }
  if (!cannon.current || (!anyBall && board_.bosses.empty())) {
    return {};  // nothing to aim at yet
  }
  const std::vector<ShotLine> lines = Lines();
  ShotPlan current = Best(lines, *cannon.current, cannon.currentColorIndex);
  current.score -= Keeping(*cannon.current);
  if (mayExchange && cannon.next) {
    ShotPlan next = Best(lines, *cannon.next, cannon.nextColorIndex);
    next.score -= Keeping(*cannon.next);
    if (next.action == ShotPlan::Action::Fire &&
        (current.action != ShotPlan::Action::Fire || next.score > current.score + SWAP_MARGIN)) {
      next.action = ShotPlan::Action::Swap;
      return next;
    }
  }
  return current;
}

float ShotPlanner::Keeping(SphereType type) const {
  return blackOnBoard_ && IsSpecialShot(type) ? KEEP_FOR_BLACK : 0;
}

bool ShotPlanner::HasBlack(const Board& board) {
  for (const BoardPath& p : board.paths) {
    for (const BoardBall& b : p.balls) {
      if (b.type == SphereType::Black) {
        return true;
      }
    }
  }
  return false;
}
