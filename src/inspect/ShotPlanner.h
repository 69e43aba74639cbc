#pragma once

#include <optional>
#include <vector>

#include "chain/Attacks.h"
#include "chain/SphereKinds.h"
#include "engine/Math.h"

// What the built-in player sees of the board, read once per decision: every chain ball with
// where it is on its path and how fast it rolls, the pick-up items, and the cannon.

// One ball of a path as the player sees it.
struct BoardBall {
  Vec3 position;
  float along = 0;  // path distance from the start of its path
  // Its segment's speed along the path, positive toward the hole; while an eased change runs,
  // the speed heads linearly for finalSpeed over easeSeconds.
  float pathSpeed = 0;
  float finalSpeed = 0;
  float easeSeconds = 0;
  SphereType type = SphereType::Sphere1;
  bool linkedAhead = false;  // joined to the ball before it in the list (the same segment)
  bool covered = false;      // ice or a protective layer: it survives one explosion
  bool hittable = true;      // a shot lands on it (pushers and leaving balls let shots by)
};

// One path: its way points and its balls in path order, the front (nearest the hole) first.
struct BoardPath {
  std::vector<Vec3> waypoints;
  std::vector<float> startDistance;  // path length from way point 0 to each way point
  std::vector<BoardBall> balls;

  // Fills startDistance from the way points.
  void Measure();
  float Length() const;
  // The point `along` from the start, clamped to the path.
  Vec3 PointAt(float along) const;
  // Unit direction of travel toward the hole at `along`.
  Vec3 TangentAt(float along) const;
  // Path distance of a point that lies on the segment after way point `index`.
  float AlongOf(const Vec3& point, int index) const;
  // Path distance ball `index` rolls in the next `seconds` (negative when rolling back).
  float Travel(int index, float seconds) const;
  // Its speed `seconds` from now.
  float SpeedAfter(int index, float seconds) const;
  // Where ball `index` will be after `seconds`.
  Vec3 Predict(int index, float seconds) const;
};

// A pick-up item: a shot that touches it collects it.
struct BoardItem {
  Vec3 position;
  float radius = 0;
  bool useful = true;  // gives the cannon or the chains something (coins give nothing)
};

// The cannon and the two balls it holds.
struct CannonReading {
  ShooterType kind = ShooterType::Rotate;
  Vec3 root;
  // Where a fired ball starts, from the root: turned toward the aim for a turning cannon,
  // as it stands for a rail cannon.
  Vec3 mouth{0, 0.95f, 0};
  float shotSpeed = 12;
  std::optional<SphereType> current, next;
  int currentColorIndex = 0, nextColorIndex = 0;  // what a colour shot paints
};

struct Board {
  std::vector<BoardPath> paths;
  std::vector<BoardItem> items;
  CannonReading cannon;
};

// Where a flight line first touches something.
struct ShotHit {
  enum class Kind { None, Ball, Item };
  Kind kind = Kind::None;
  int path = -1, index = -1;  // the ball (path and list index), or the item (index)
  float time = 0;             // seconds of flight until the contact
  Vec3 shotAt;                // the shot's centre at the contact
  Vec3 targetAt;              // the touched ball's predicted centre at the contact
  float targetAlong = 0;      // and its path distance
};

// One flight line the player could fire, with what it would touch.
struct ShotLine {
  Vec3 start;      // where the shot leaves the cannon
  Vec3 direction;  // unit flight direction
  ShotHit hit;
  // For a ball hit: the insertion side at the touch, and half a frame of flight later; they
  // differ when a small error of the prediction could change the side.
  bool aheadAtTouch = false, aheadLater = false;
};

// A decision of the player.
struct ShotPlan {
  enum class Action { Wait, Fire, Swap };
  Action action = Action::Wait;
  // The shot to fire (for Swap: the one the next ball would make).
  ShotLine line;
  float score = 0;
};

// Chooses shots on a board: leads moving targets, checks that the flight line reaches the
// intended ball first, predicts the insertion side, and scores what the shot would do.
// Deterministic: candidates are tried in board order and ties keep the earlier one.
class ShotPlanner {
 public:
  // Trigger circle of a shot; two balls touch at twice this distance.
  static constexpr float SHOT_RADIUS = 0.27f;
  static constexpr float CONTACT = 2 * SHOT_RADIUS;
  // Extra room a flight line must leave around every ball before its target, so that small
  // errors of the prediction do not make it touch another one first.
  static constexpr float CLEARANCE = 0.06f;
  // The board's bound: shots beyond it are gone.
  static constexpr float BOUND_HALF_WIDTH = 5.9f;
  static constexpr float BOUND_HALF_HEIGHT = 10.1f;
  // The next ball must be this much better before the player swaps.
  static constexpr float SWAP_MARGIN = 0.75f;

  explicit ShotPlanner(const Board& board) : board_(board), blackOnBoard_(HasBlack(board)) {}

  // Where a centred shot from the cannon meets ball `index` of `path`, leading it by its
  // speed: the flight time is refined from the distance to where the ball will be. Sets
  // *seconds to that flight time when given.
  Vec3 Lead(int path, int index, float* seconds = nullptr) const;
  // Where a shot along `direction` leaves the cannon; a rail cannon first jumps to `railX`.
  Vec3 StartFor(const Vec3& direction, float railX) const;
  // The first ball or item the shot touches before leaving the board.
  ShotHit Cast(const Vec3& start, const Vec3& direction) const;
  // True when the line reaches ball `index` of `path` before coming near any other ball or
  // item; pushers are passed through.
  bool FlightClear(const Vec3& start, const Vec3& direction, int path, int index) const;
  // True when a line whose first touch is an item (`hit`) comes near no ball until then.
  bool ItemClear(const Vec3& start, const Vec3& direction, const ShotHit& hit) const;
  // The side the game inserts a shot at `shotAt`, flying along `direction`, that touched the
  // ball at path distance `targetAlong` of `path`: true for ahead of it.
  bool InsertsAhead(int path, float targetAlong, const Vec3& shotAt, const Vec3& direction) const;
  // What landing a shot of `type` on ball `index` of `path` is worth, on the side given.
  float Value(SphereType type, int colorIndex, int path, int index, bool ahead) const;

  // Every flight line worth trying: at each ball (centred and a little to each side), at each
  // item, and a few that leave the board; only lines that reach their first ball cleanly.
  std::vector<ShotLine> Lines() const;
  // The best of `lines` for a ball of `type` (Wait when there is none).
  ShotPlan Best(const std::vector<ShotLine>& lines, SphereType type, int colorIndex) const;
  // The best shot of the current ball, or a swap when the next ball is clearly better (only
  // when `mayExchange`); Wait when there is nothing to shoot at.
  ShotPlan Plan(bool mayExchange) const;

 private:
  // Earliest contact time of the shot with ball `index` of `path` closer than `reach`, within
  // `limit` seconds; none when the shot passes by. Contacts are seen once a frame, after the
  // shot and the chains have moved, so the time is a whole number of frames.
  std::optional<float> ContactTime(const Vec3& start, const Vec3& direction, int path, int index,
                                   float reach, float limit) const;
  // Seconds until the shot leaves the board.
  float ExitTime(const Vec3& start, const Vec3& direction) const;
  // How much removing or adding a ball at `along` on `path` matters: more near the hole while
  // the front ball is close to it.
  float Weight(int path, float along) const;
  // Adds the line when it touches something cleanly or leaves the board.
  void AddLine(const Vec3& start, const Vec3& direction, std::vector<ShotLine>& lines) const;
  float LineValue(const ShotLine& line, SphereType type, int colorIndex) const;
  // What firing a ball of `type` now gives up: a special ball is kept for a black ball while
  // one is on the board.
  float Keeping(SphereType type) const;

  static bool HasBlack(const Board& board);

  const Board& board_;
  // Black balls go only with special balls, which come from items: plans lean toward both.
  bool blackOnBoard_ = false;
};
