#include "engine/Contacts.h"

#include <algorithm>
#include <bit>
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
  // Nothing moves during the step, so each shape is the one found when its volume was made.
  return ShapesOverlap({a.circle, a.cx, a.cy, a.r, a.hx, a.hy},
                       {b.circle, b.cx, b.cy, b.r, b.hx, b.hy});
}

bool ContactSystem::BoundsApart(const Volume& a, const Volume& b) {
  return a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY;
}

void ContactSystem::Test(std::uint32_t older, std::uint32_t newer) {
  const Volume& a = volumes_[older];
  const Volume& b = volumes_[newer];
  if (a.collider->gameObject() != b.collider->gameObject() && Overlap(a, b)) {
    touching_.push_back(std::uint64_t(older) << 32 | newer);
  }
}

void ContactSystem::SortFound() {
  // Volumes are in id order, so pairs of volumes in order are pairs of ids in order. Up to 64
  // volumes, each volume's newer partners are bits of one word, read out lowest first.
  found_.clear();
  if (volumes_.size() <= 64) {
    partners_.assign(volumes_.size(), 0);
    for (const std::uint64_t pair : touching_) {
      partners_[pair >> 32] |= std::uint64_t(1) << (pair & 63);
    }
    for (std::size_t older = 0; older < partners_.size(); ++older) {
      for (std::uint64_t bits = partners_[older]; bits != 0; bits &= bits - 1) {
        found_.emplace_back(volumes_[older].id, volumes_[std::countr_zero(bits)].id);
      }
    }
    return;
  }
  std::sort(touching_.begin(), touching_.end());
  for (const std::uint64_t pair : touching_) {
    found_.emplace_back(volumes_[pair >> 32].id, volumes_[pair & 0xffffffffu].id);
  }
}

void ContactSystem::FindPairsBySweep() {
  // Sweep along x: in order of their left edges, each volume is tested against those whose left
  // edge comes before its right one. These are the same pairs the grid finds, without building
  // it. A volume with undefined bounds touches nothing and stays out of the order.
  // Volumes move little from one step to the next, so last step's order, by each collider's
  // place in it, is nearly this one's and is sorted again by insertion.
  placed_.assign(order_.size(), NOT_PLACED);
  for (std::uint32_t i = 0; i < volumes_.size(); ++i) {
    const Volume& v = volumes_[i];
    if (!(v.minX <= v.maxX && v.minY <= v.maxY)) {
      continue;
    }
    const std::uint32_t rank = v.collider->sweepRank_;
    if (rank < placed_.size() && placed_[rank] == NOT_PLACED) {
      placed_[rank] = i;
    } else {
      placed_.push_back(i);  // new to the sweep, or its place taken: it sorts in from the end
    }
  }
  order_.clear();
  for (const std::uint32_t i : placed_) {
    if (i != NOT_PLACED) {
      order_.push_back(i);
    }
  }
  for (std::size_t k = 1; k < order_.size(); ++k) {
    const std::uint32_t moving = order_[k];
    const float left = volumes_[moving].minX;
    std::size_t j = k;
    for (; j > 0 && left < volumes_[order_[j - 1]].minX; --j) {
      order_[j] = order_[j - 1];
    }
    order_[j] = moving;
  }
  for (std::size_t k = 0; k < order_.size(); ++k) {
    volumes_[order_[k]].collider->sweepRank_ = std::uint32_t(k);
  }
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const Volume& a = volumes_[order_[i]];
    for (std::size_t j = i + 1; j < order_.size() && volumes_[order_[j]].minX < a.maxX; ++j) {
      const Volume& b = volumes_[order_[j]];
      if (!BoundsApart(a, b)) {
        Test(std::min(order_[i], order_[j]), std::max(order_[i], order_[j]));
      }
    }
  }
}

void ContactSystem::FindPairsInGrid() {
  // Broad phase: a volume goes into every grid cell its bounds touch, and only volumes that
  // share a cell are tested; sorting the (cell, volume) entries groups each cell's volumes. A
  // pair is tested only in the cell holding the lowest corner of the two bounds' overlap, so no
  // pair is tested twice. The few volumes spanning many cells (the board's bounds) are tested
  // against everything instead of filling the grid.
  cells_.clear();
  big_.clear();
  const float inv = 1.0f / cellSize;
  auto cellOf = [inv](float v) { return int(std::floor(v * inv)); };
  for (std::uint32_t i = 0; i < volumes_.size(); ++i) {
    const Volume& v = volumes_[i];
    const int x0 = cellOf(v.minX), x1 = cellOf(v.maxX);
    const int y0 = cellOf(v.minY), y1 = cellOf(v.maxY);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > BIG_VOLUME_CELLS) {
      big_.push_back(i);
      continue;
    }
    for (int x = x0; x <= x1; ++x) {
      for (int y = y0; y <= y1; ++y) {
        cells_.emplace_back(CellKey(x, y), i);
      }
    }
  }
  std::sort(cells_.begin(), cells_.end());

  auto test = [this](std::uint32_t ia, std::uint32_t ib) {
    Test(std::min(ia, ib), std::max(ia, ib));
  };
  for (std::size_t begin = 0; begin < cells_.size();) {
    std::size_t end = begin + 1;
    while (end < cells_.size() && cells_[end].first == cells_[begin].first) {
      ++end;
    }
    const std::int64_t key = cells_[begin].first;
    for (std::size_t i = begin; i < end; ++i) {
      const Volume& a = volumes_[cells_[i].second];
      for (std::size_t j = i + 1; j < end; ++j) {
        const Volume& b = volumes_[cells_[j].second];
        if (BoundsApart(a, b)) {
          continue;
        }
        if (CellKey(cellOf(std::max(a.minX, b.minX)), cellOf(std::max(a.minY, b.minY))) == key) {
          test(cells_[i].second, cells_[j].second);
        }
      }
    }
    begin = end;
  }
  for (std::size_t k = 0; k < big_.size(); ++k) {
    const Volume& a = volumes_[big_[k]];
    for (std::uint32_t j = 0; j < volumes_.size(); ++j) {
      if (j == big_[k] ||
          (std::find(big_.begin(), big_.begin() + k + 1, j) != big_.begin() + k + 1)) {
        continue;  // itself, or a big volume already paired with this one
      }
      const Volume& b = volumes_[j];
      if (BoundsApart(a, b)) {
        continue;
      }
      test(big_[k], j);
    }
  }
}

void ContactSystem::Step(World& world) {
  (void)world;
  volumes_.clear();
  for (Collider* c : colliders_) {
    if (!Usable(c)) {
      continue;
    }
    const Shape2 s = ShapeOf(*c);
    volumes_.push_back({c, c->ComponentId(), s.cx - s.hx, s.cy - s.hy, s.cx + s.hx, s.cy + s.hy,
                        s.circle, s.cx, s.cy, s.r, s.hx, s.hy});
  }
  // colliders_ is in creation order, so volumes_ is sorted by id.

  touching_.clear();
  if (volumes_.size() <= ALL_PAIRS_VOLUMES) {
    FindPairsBySweep();
  } else {
    FindPairsInGrid();
  }
  SortFound();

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
