#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

class World;

// A trigger volume: a circle or an axis-aligned box in the x-y plane (z is ignored), centred at
// the object's world position plus `offset`. Box extents scale with the object; circles too.
class Collider : public Component {
 public:
  enum class Shape { Circle, Box };
  Shape shape = Shape::Circle;
  float radius = 0.5f;
  Vec3 halfSize{0.5f, 0.5f, 0};
  Vec3 offset;
  bool enabled = true;

  Collider() = default;
  static Collider* AddCircle(GameObject& obj, float radius);
  static Collider* AddBox(GameObject& obj, const Vec3& halfSize);

 private:
  friend class ContactSystem;
  // Its place in the contact step's last sweep along x (none before its first).
  std::uint32_t sweepRank_ = ~std::uint32_t(0);
};

// Finds overlapping trigger volumes once a frame and tells both objects when a contact begins
// and when it ends. A uniform grid keeps the cost near linear in the number of volumes. Events
// go out in a fixed order (by the volumes' creation), first to the older volume's object, then
// to the other. A contact whose volume is disabled, deactivated or destroyed simply lapses: no
// end is sent for it.
class ContactSystem {
 public:
  void Step(World& world);
  std::size_t ActiveContacts() const { return current_.size(); }
  // Cell edge of the broad-phase grid in world units.
  float cellSize = 1.0f;

 private:
  friend class GameObject;
  friend class World;
  struct Volume {
    Collider* collider;
    std::uint64_t id;
    float minX, minY, maxX, maxY;
    // The shape as the step found it: a circle of radius r, or a box of half sizes hx, hy.
    bool circle;
    float cx, cy, r, hx, hy;
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;
  static bool Overlap(const Volume& a, const Volume& b);
  static bool BoundsApart(const Volume& a, const Volume& b);
  // Adds the pair to touching_ when the two volumes touch; `older` was created first.
  void Test(std::uint32_t older, std::uint32_t newer);
  // Fills found_ from touching_, in the order of the ids.
  void SortFound();
  // Broad phase: a sweep along x for a few volumes, or a grid for many.
  void FindPairsBySweep();
  void FindPairsInGrid();
  void Deliver(Collider* a, Collider* b, bool begin);

  // Every collider of the world in creation order; destroyed ones are removed by the world.
  std::vector<Collider*> colliders_;
  std::vector<Volume> volumes_;
  std::vector<std::pair<std::int64_t, std::uint32_t>> cells_;
  std::vector<std::uint32_t> big_;    // volumes too large for the grid
  std::vector<std::uint32_t> order_;  // volumes by their left edges, for the sweep
  // Volumes by their colliders' places in the last sweep, then those new to it.
  std::vector<std::uint32_t> placed_;
  static constexpr std::uint32_t NOT_PLACED = ~std::uint32_t(0);
  // Up to this many volumes, a sweep along x costs less than building the grid.
  static constexpr std::size_t ALL_PAIRS_VOLUMES = 64;
  static constexpr int BIG_VOLUME_CELLS = 64;
  // Touching pairs of this step by volume: the older one's index in the high half.
  std::vector<std::uint64_t> touching_;
  std::vector<std::uint64_t> partners_;  // by volume: a bit for each newer one it touches
  std::vector<PairKey> found_;
  // Contacts of the previous frame, sorted, by the two volumes' component ids (older first).
  std::vector<PairKey> current_;
};
