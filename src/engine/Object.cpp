/*
 * Implements scene objects and the delayed calls of their behaviours. Transforms are stored
 * relative to the parent, and world values are composed on request along the chain. Two counters
 * held by the world, one for the hierarchy and one for transforms, tell each object whether its
 * cached active flag or child frame is still current, so a change bumps a counter instead of
 * visiting descendants. Scheduling is handed to the world with the behaviour as owner.
 */
#include "engine/Object.h"

#include <algorithm>

#include "engine/World.h"

// gameObject_ is null until GameObject::Attach sets it, so a component's constructor must not call
// this, Life() or the scheduling methods that go through world().
World& Component::world() const {
  return gameObject_->world();
}

std::weak_ptr<LifeToken> Component::Life() const {
  return gameObject_->Life();
}

void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> task) {
  world().Schedule(this, delay, std::move(task), name);
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float rate,
                                std::function<void()> task) {
  // A repeating call needs a real period; shorter ones are refused as engines do.
  if (rate <= 0.00001f) {
    return;
  }
  world().Schedule(this, delay, std::move(task), name, rate);
}

void Behaviour::CancelInvoke(const std::string& name) {
  world().CancelNamed(this, name);
}

void Behaviour::CancelInvoke() {
  // Named calls only: routines and unnamed schedules stay.
  auto& tasks = world().tasks_;
  // Compaction waits until the loop has ended, because removing entries from tasks_ during the
  // walk could invalidate its iterators.
  for (auto& t : tasks) {
    if (t.owner == this && !t.name.empty() && !t.routine) {
      world().DropTask(t);
    }
  }
  world().CompactTasks();
}

bool Behaviour::IsInvoking(const std::string& name) const {
  return world().IsScheduled(this, name);
}

void Behaviour::StopAllRoutines() {
  world().CancelAll(this);
}

// Both revision members are references to the world's own counters, so the world must outlive its
// objects.
GameObject::GameObject(World& world, std::string name_)
    : name(std::move(name_)),
      world_(world),
      hierarchyRevision_(world.hierarchyRevision_),
      transformRevision_(world.transformRevision_) {}

GameObject::~GameObject() = default;

// Starts from true and climbs from this object until it meets an inactive level. The result is
// stamped with the current hierarchy revision, and ActiveInHierarchy() reuses it until that
// counter moves.
bool GameObject::WalkActiveInHierarchy() const {
  activeInHierarchy_ = true;
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) {
      activeInHierarchy_ = false;
      break;
    }
  }
  activeRevision_ = hierarchyRevision_;
  return activeInHierarchy_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  // Read before the flag changes: an object already inactive through a parent was not running, so
  // switching it off drops no tasks.
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  ++world_.hierarchyRevision_;
  if (wasActive && !active) {
    // Delayed work of a deactivated object is dropped, as its owner stopped running.
    world_.DropTasksOf(*this);
  }
}

namespace {

// Most parents (a path, a scene root) never turn: their children's positions skip the
// rotation, which is most of the cost of the chain pass.
bool Unturned(const Quat& q) {
  // The comparison is exact, so a nearly unturned rotation, or the equivalent (0, 0, 0, -1), just
  // takes the general path.
  return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1;
}

}  // namespace

Vec3 GameObject::Position() const {
  if (!parent_) {
    return localPosition_;
  }
  const ChildFrame& frame = parent_->Frame();
  return frame.additive ? localPosition_ + frame.position : parent_->TransformPoint(localPosition_);
}

// Position() asks the parent for its own frame, so a stale chain is refreshed from the root
// downwards.
const GameObject::ChildFrame& GameObject::RefreshFrame() const {
  frame_.position = Position();
  frame_.rotation = Rotation();
  frame_.scale = LossyScale();
  frame_.plain = Unturned(frame_.rotation) && frame_.scale == Vec3{1, 1, 1};
  int moved = 0;
  bool additive = true;
  for (const GameObject* level = this; level && additive; level = level->parent_) {
    // Counts the levels with a non-zero local position. An object at the origin under a parent at
    // (5, 0, 0) gives 1 and stays additive; at (1, 0, 0) under that parent it gives 2 and does
    // not, though the frame may still be plain.
    moved += level->localPosition_ == Vec3{} ? 0 : 1;
    additive = moved <= 1 && Unturned(level->localRotation_) && level->localScale_ == Vec3{1, 1, 1};
  }
  frame_.additive = additive;
  frameRevision_ = transformRevision_;
  return frame_;
}

// Applies scale, then rotation, then translation at each level up to the root. With scale 2, a
// quarter turn taking x to y and position (3, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), (0, 2,
// 0) and finally (3, 2, 0).
Vec3 GameObject::TransformPoint(const Vec3& local) const {
  const Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
  const Vec3 inParent =
      (Unturned(localRotation_) ? scaled : localRotation_.Rotate(scaled)) + localPosition_;
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

void GameObject::SetPosition(const Vec3& worldPosition) {
  Moved();
  if (!parent_) {
    localPosition_ = worldPosition;
    return;
  }
  const ChildFrame& frame = parent_->Frame();
  const Vec3 rel = worldPosition - frame.position;
  if (frame.plain) {
    localPosition_ = rel;
    return;
  }
  const Vec3 unrotated = Unturned(frame.rotation) ? rel : frame.rotation.Inverse().Rotate(rel);
  const Vec3& s = frame.scale;
  // Undoes the parent's scale last, the reverse of TransformPoint's order. For world x 7 under an
  // unturned parent at 1 with scale 2, local x is 3. An axis scaled to zero has no inverse and
  // gets 0.
  localPosition_ = {s.x != 0 ? unrotated.x / s.x : 0, s.y != 0 ? unrotated.y / s.y : 0,
                    s.z != 0 ? unrotated.z / s.z : 0};
}

Quat GameObject::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void GameObject::SetRotation(const Quat& worldRotation) {
  Moved();
  // World rotation is parent times local, so the local one is the parent's inverse times the world
  // one. Normalizing stops rounding errors from building up over repeated calls.
  localRotation_ =
      parent_ ? (parent_->Rotation().Inverse() * worldRotation).Normalized() : worldRotation;
}

Vec3 GameObject::LossyScale() const {
  if (!parent_) {
    return localScale_;
  }
  const Vec3 p = parent_->LossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void GameObject::Rotate(const Vec3& eulerDegrees) {
  const Quat delta = Quat::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
  // The delta multiplies from the left, which turns about world axes; on the right it would turn
  // about the object's own.
  SetRotation((delta * Rotation()).Normalized());
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) {
    return;
  }
  // World values must be taken before detaching, while the old parent still defines them. Without
  // keepWorld the local values stay as they are and the object may jump.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  DetachFromParent();
  parent_ = parent;
  // Needed even though DetachFromParent() bumps both counters, since that does nothing for an
  // object that had no parent.
  ++world_.hierarchyRevision_;
  ++transformRevision_;
  if (parent_) {
    parent_->children_.push_back(this);
  }
  if (keepWorld) {
    SetRotation(worldRot);
    if (parent_) {
      const Vec3 ps = parent_->LossyScale();
      // Written without Moved(): the transform revision was bumped above, and SetPosition() below
      // bumps it again if there are children.
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      localScale_ = worldScale;
    }
    SetPosition(worldPos);
  }
}

void GameObject::DetachFromParent() {
  if (parent_) {
    auto& siblings = parent_->children_;
    // Keeps the order of the remaining siblings, so each later one's SiblingIndex() drops by one.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    ++world_.hierarchyRevision_;
    ++transformRevision_;
  }
}

GameObject* GameObject::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (GameObject* child : children_) {
    if (child->name == head) {
      if (slash == std::string_view::npos) {
        return child;
      }
      // Sibling names may repeat: if "a/b" fails under the first "a", the search goes on to the
      // next "a".
      if (GameObject* found = child->Find(path.substr(slash + 1))) {
        return found;
      }
    }
  }
  return nullptr;
}

int GameObject::SiblingIndex() const {
  if (!parent_) {
    return 0;
  }
  const auto& siblings = parent_->children_;
  return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool GameObject::SendMessage(std::string_view message) {
  bool handled = false;
  // Index loop: a handler may add components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) {
      // OnMessage stands left of the ||, so later behaviours still get the message after one has
      // handled it.
      handled = b->OnMessage(message) || handled;
    }
  }
  return handled;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  component->componentId_ = ++world_.lastComponentId_;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  // The cache also remembers "none" answers, which would hide the new component from GetComponent.
  found_.clear();
  if (auto* collider = dynamic_cast<Collider*>(raw)) {
    world_.contacts.colliders_.push_back(collider);
  }
  if (auto* b = dynamic_cast<Behaviour*>(raw)) {
    world_.Register(b);
  }
}
