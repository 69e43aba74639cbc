#include "engine/Contacts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/World.h"

Collider* Collider::AddCircle(GameObject& obj, float radius) {
  auto* c = obj.AddComponent<Collider>();
  c->shape = Shape::Circle;
  c->radius = radius;
  return c;
}

Collider* Collider::AddBox(GameObject& obj, const Vec3& halfSize) {
  auto* c = obj.AddComponent<Collider>();
  c->shape = Shape::Box;
  c->halfSize = halfSize;
  return c;
}

namespace {

struct Shape2 {
  bool circle;
  float cx, cy, r, hx, hy;
};

Shape2 ShapeOf(const Collider& c) {
  const GameObject* obj = c.gameObject();
  const Vec3 scale = obj->LossyScale();
  const Vec3 center = obj->Position() + c.offset;
  if (c.shape == Collider::Shape::Circle) {
    const float r = c.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return {true, center.x, center.y, r, r, r};
  }
  return {false,
          center.x,
          center.y,
          0,
          c.halfSize.x * std::fabs(scale.x),
          c.halfSize.y * std::fabs(scale.y)};
}

bool ShapesOverlap(const Shape2& a, const Shape2& b) {
  if (a.circle && b.circle) {
    const float dx = a.cx - b.cx, dy = a.cy - b.cy, r = a.r + b.r;
    return dx * dx + dy * dy < r * r;
  }
  if (!a.circle && !b.circle) {
    return std::fabs(a.cx - b.cx) < a.hx + b.hx && std::fabs(a.cy - b.cy) < a.hy + b.hy;
  }
  const Shape2& circle = a.circle ? a : b;
  const Shape2& box = a.circle ? b : a;
  const float nx = std::clamp(circle.cx, box.cx - box.hx, box.cx + box.hx);
  const float ny = std::clamp(circle.cy, box.cy - box.hy, box.cy + box.hy);
  const float dx = circle.cx - nx, dy = circle.cy - ny;
  return dx * dx + dy * dy < circle.r * circle.r;
}

bool Usable(const Collider* c) {
  return c && c->enabled && !c->gameObject()->IsDestroying() &&
         c->gameObject()->ActiveInHierarchy();
}

std::int64_t CellKey(int x, int y) {
  return (std::int64_t(x) << 32) ^ std::uint32_t(y);
}

}  // namespace

bool ContactSystem::Overlap(const Volume& a, const Volume& b) {
  return ShapesOverlap(ShapeOf(*a.collider), ShapeOf(*b.collider));
}

void ContactSystem::Step(World& world) {
  (void)world;
  volumes_.clear();
  for (Collider* c : colliders_) {
    if (!Usable(c)) {
      continue;
    }
    const Shape2 s = ShapeOf(*c);
    volumes_.push_back({c, c->ComponentId(), s.cx - s.hx, s.cy - s.hy, s.cx + s.hx, s.cy + s.hy});
  }
  // colliders_ is in creation order, so volumes_ is sorted by id.

  // Broad phase: a volume goes into every grid cell its bounds touch, and only volumes that
  // share a cell are tested. Sorting the (cell, volume) entries groups each cell's volumes.
  cells_.clear();
  const float inv = 1.0f / cellSize;
  for (std::uint32_t i = 0; i < volumes_.size(); ++i) {
    const Volume& v = volumes_[i];
    const int x0 = int(std::floor(v.minX * inv)), x1 = int(std::floor(v.maxX * inv));
    const int y0 = int(std::floor(v.minY * inv)), y1 = int(std::floor(v.maxY * inv));
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        cells_.emplace_back(CellKey(x, y), i);
      }
    }
  }
  std::sort(cells_.begin(), cells_.end());
  candidates_.clear();
  for (std::size_t begin = 0; begin < cells_.size();) {
    std::size_t end = begin + 1;
    while (end < cells_.size() && cells_[end].first == cells_[begin].first) {
      ++end;
    }
    for (std::size_t a = begin; a < end; ++a) {
      for (std::size_t b = a + 1; b < end; ++b) {
        candidates_.emplace_back(cells_[a].second, cells_[b].second);
      }
    }
    begin = end;
  }
  std::sort(candidates_.begin(), candidates_.end());
  candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());

  found_.clear();
  for (const auto& [ia, ib] : candidates_) {
    const Volume& a = volumes_[ia];
    const Volume& b = volumes_[ib];
    if (a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY) {
      continue;
    }
    if (a.collider->gameObject() != b.collider->gameObject() && Overlap(a, b)) {
      found_.emplace_back(a.id, b.id);  // ia < ib, so a is the older volume
    }
  }
  // found_ is sorted: candidates were sorted by index and indices follow ids.

  std::vector<PairKey> ended, begun;
  std::set_difference(current_.begin(), current_.end(), found_.begin(), found_.end(),
                      std::back_inserter(ended));
  std::set_difference(found_.begin(), found_.end(), current_.begin(), current_.end(),
                      std::back_inserter(begun));
  current_.swap(found_);

  // Handlers may switch volumes off or destroy objects, so each event looks its two volumes
  // up again by id; a volume that is gone or no longer usable sends nothing.
  auto lookup = [this](std::uint64_t id) -> Collider* {
    auto it = std::lower_bound(volumes_.begin(), volumes_.end(), id,
                               [](const Volume& v, std::uint64_t key) { return v.id < key; });
    return it != volumes_.end() && it->id == id ? it->collider : nullptr;
  };
  auto alive = [this](Collider* c) {
    return c && std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end() && Usable(c);
  };
  for (const auto& [ida, idb] : ended) {
    Collider* a = lookup(ida);
    Collider* b = lookup(idb);
    if (alive(a) && alive(b)) {
      Deliver(a, b, false);
    }
  }
  for (const auto& [ida, idb] : begun) {
    Collider* a = lookup(ida);
    Collider* b = lookup(idb);
    if (alive(a) && alive(b)) {
      Deliver(a, b, true);
    }
  }
}

void ContactSystem::Deliver(Collider* a, Collider* b, bool begin) {
  GameObject* objA = a->gameObject();
  GameObject* objB = b->gameObject();
  Ref<GameObject> refB(objB), refA(objA);
  auto tell = [begin](GameObject* self, GameObject& other) {
    for (std::size_t i = 0; i < self->Components().size(); ++i) {
      if (auto* beh = dynamic_cast<Behaviour*>(self->Components()[i].get())) {
        if (beh->IsActiveAndEnabled() && beh->HasStarted()) {
          if (begin) {
            beh->OnTriggerEnter(other);
          } else {
            beh->OnTriggerExit(other);
          }
        }
      }
    }
  };
  tell(objA, *objB);
  if (refA && refB) {
    tell(objB, *objA);
  }
}
