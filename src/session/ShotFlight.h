#pragma once

#include <optional>
#include <vector>

#include "chain/Attacks.h"
#include "chain/Sphere.h"
#include "chain/SphereKinds.h"
#include "engine/Math.h"
#include "engine/World.h"

// A board as a shot sees it, and the flight of a shot across it. The built-in player reads
// the board once per decision and plans on it; what a shot would touch first is decided here,
// the way the game's contacts will decide it.

// One ball of a path: where it is on its path and how fast it rolls.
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
  // For stretches of equal path distance, about a segment long each, the segment their start
  // lies on: where the search for a distance's segment begins (empty: a binary search).
  std::vector<int> stretchSegment;
  float stretchLength = 0;
  std::vector<BoardBall> balls;

  // Fills startDistance and the stretches from the way points.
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

 private:
  // The segment (after way point k) a path distance lies on: the last way point at or before
  // it, kept to the segments there are.
  int SegmentAt(float along) const;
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

// A boss a shot can strike on its way: shots fly on through it.
struct BoardBoss {
  Vec3 position;
  Vec3 velocity;  // world units per second
  float radius = 0;
  float worth = 1;  // a real boss is worth more than a block character
};

struct Board {
  std::vector<BoardPath> paths;
  std::vector<BoardItem> items;
  CannonReading cannon;
  // Read by the built-in player; the game's own board reading leaves it empty.
  std::vector<BoardBoss> bosses;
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

// Traces a shot fired from the cannon: a straight line at the cannon's shot speed until it
// touches a ball or an item, or leaves the board's bound. Balls are followed along their
// paths while the shot flies; contacts are seen once a frame, as the game sees them.
class ShotFlight {
 public:
  // The shot's trigger circle is a ball's; two balls touch at twice its radius.
  static constexpr float SHOT_RADIUS = Sphere::COLLIDER_RADIUS;
  static constexpr float CONTACT = 2 * SHOT_RADIUS;
  // The game's fixed frame: contacts are found once a frame.
  static constexpr float FRAME = 1.0f / World::FRAMES_PER_SECOND;

  explicit ShotFlight(const Board& board) : board_(board) {}

  // Where a shot along `direction` leaves the cannon; a rail cannon first jumps to `railX`.
  Vec3 StartFor(const Vec3& direction, float railX) const;
  // A ball a shot may come near, and a time before which it cannot touch it.
  struct NearBall {
    float earliest;
    int path, index;
  };
  // The first ball or item the shot touches before leaving the board; balls the board marks
  // as not hittable are passed through. Of two balls touched in the same frame, the one
  // listed first on the board is the hit.
  ShotHit Cast(const Vec3& start, const Vec3& direction) const;
  // Cast, leaving in `near` every hittable ball the shot may come within `reach` (at least
  // the contact distance) of before it leaves the board: any other ball is out of reach
  // (OutOfReach) at that distance or less, within any time until then.
  ShotHit Cast(const Vec3& start, const Vec3& direction, float reach,
               std::vector<NearBall>& near) const;
  // Earliest contact time of the shot with ball `index` of `path` closer than `reach`, within
  // `limit` seconds; none when the shot passes by. Contacts are seen once a frame, after the
  // shot and the chains have moved, so the time is a whole number of frames.
  std::optional<float> ContactTime(const Vec3& start, const Vec3& direction, int path, int index,
                                   float reach, float limit) const;
  // Seconds until the shot leaves the board's bound.
  float ExitTime(const Vec3& start, const Vec3& direction) const;

  // True when the ball cannot come within `reach` of the line within `limit` seconds, by its
  // present distance from the line and its speed.
  static bool FarFromLine(const Vec3& start, const Vec3& direction, const BoardBall& ball,
                          float reach, float limit);
  // FarFromLine, or too far ahead along the line for a shot from `start` to reach it within
  // `limit` seconds: a ball ContactTime would not find, ruled out without looking.
  bool OutOfReach(const Vec3& start, const Vec3& direction, const BoardBall& ball, float reach,
                  float limit) const;
  // Contact time of a shot with velocity `velocity` and a still item closer than `reach`:
  // the first frame at which they overlap, within `limit` seconds.
  static std::optional<float> ItemTime(const Vec3& start, const Vec3& velocity,
                                       const BoardItem& item, float reach, float limit);

 private:
  // A time before which the shot cannot come within `reach` of the ball: the gap ahead along
  // the line, less a unit of slack, closed at the shot's and the ball's speeds together.
  float EarliestContact(const Vec3& start, const Vec3& direction, const BoardBall& ball,
                        float reach) const;
  // The direction of travel of ball `index` of `path` where it is now, found once a board.
  const Vec3& TangentNow(int path, int index) const;

  const Board& board_;
  mutable std::vector<std::vector<Vec3>> tangents_;  // by path and ball, filled on first use
  mutable std::vector<NearBall> near_;               // Cast's working list, kept for its memory
};

// The board as the player sees it now: every path's balls, the items and the cannon.
Board ReadBoard(World& world);
