#include "engine/Contacts.h"

#include <algorithm>
#include <cmath>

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
  return {false, center.x, center.y, 0, c.halfSize.x * std::fabs(scale.x),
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

std::int64_t CellKey(int x, int y) { return (std::int64_t(x) << 32) ^ std::uint32_t(y); }

}  // namespace

bool ContactSystem::Overlap(const Volume& a, const Volume& b) {
  return ShapesOverlap(ShapeOf(*a.collider), ShapeOf(*b.collider));
}

void ContactSystem::Step(World& world) {
  volumes_.clear();
  for (Collider* c : world.FindObjectsOfType<Collider>()) {
    if (!Usable(c)) {
      continue;
    }
    const Shape2 s = ShapeOf(*c);
    volumes_.push_back({c, c->ComponentId(), s.cx - s.hx, s.cy - s.hy, s.cx + s.hx, s.cy + s.hy});
  }
  std::sort(volumes_.begin(), volumes_.end(),
            [](const Volume& a, const Volume& b) { return a.id < b.id; });

  // Broad phase: each volume goes into every grid cell its bounds touch; only volumes sharing
  // a cell are tested. Large volumes (the board's bounds) cover many cells, which is fine for
  // the handful of them a scene has.
  for (auto& [key, cell] : grid_) {
    cell.clear();
  }
  const float inv = 1.0f / cellSize;
  for (std::uint32_t i = 0; i < volumes_.size(); ++i) {
    const Volume& v = volumes_[i];
    const int x0 = int(std::floor(v.minX * inv)), x1 = int(std::floor(v.maxX * inv));
    const int y0 = int(std::floor(v.minY * inv)), y1 = int(std::floor(v.maxY * inv));
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        grid_[CellKey(x, y)].push_back(i);
      }
    }
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> candidates;
  for (const auto& [key, cell] : grid_) {
    for (std::size_t a = 0; a < cell.size(); ++a) {
      for (std::size_t b = a + 1; b < cell.size(); ++b) {
        candidates.emplace_back(cell[a], cell[b]);
      }
    }
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  std::map<std::pair<std::uint64_t, std::uint64_t>, PairInfo> now;
  for (const auto& [ia, ib] : candidates) {
    const Volume& a = volumes_[ia];
    const Volume& b = volumes_[ib];
    if (a.collider->gameObject() == b.collider->gameObject()) {
      continue;
    }
    if (a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY) {
      continue;
    }
    if (Overlap(a, b)) {
      now[{a.id, b.id}] = {Ref<Collider>(a.collider), Ref<Collider>(b.collider)};
    }
  }

  // Ends first, then begins, each in key order.
  std::vector<PairInfo> ended, begun;
  for (const auto& [key, info] : current_) {
    if (!now.count(key)) {
      ended.push_back(info);
    }
  }
  for (const auto& [key, info] : now) {
    if (!current_.count(key)) {
      begun.push_back(info);
    }
  }
  current_ = std::move(now);
  for (const PairInfo& p : ended) {
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    if (Usable(a) && Usable(b)) {
      Deliver(a, b, false);
    }
  }
  for (const PairInfo& p : begun) {
    // A handler earlier in this frame may have switched a volume off or destroyed it.
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    if (Usable(a) && Usable(b)) {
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
