#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Math.h"

class World;
class GameObject;
class Behaviour;

// Shared by an object and everything that can outlive it; once the object is gone the token is
// released and every weak handle reads as none.
struct LifeToken {};

// A weak handle to an object or one of its components. It reads as none once the object has
// been destroyed, so "if it still exists" is a handle test, never a dangling pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }

  T* Get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

  void Reset(T* target = nullptr) {
    target_ = target;
    life_ = target ? target->Life() : std::weak_ptr<LifeToken>{};
  }

 private:
  T* target_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

// Anything attached to an object. Components live and die with their object.
class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return gameObject_; }
  World& world() const;
  std::weak_ptr<LifeToken> Life() const;
  // Unique, increasing in creation order across the world.
  std::uint64_t ComponentId() const { return componentId_; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  std::uint64_t componentId_ = 0;
};

// A component with the engine's hooks. Every hook is optional.
class Behaviour : public Component {
 public:
  bool enabled = true;

  // Called once when the object is created (after a template is fully copied).
  virtual void Awake() {}
  // Called once, at the start of the frame after creation, before its first Update.
  virtual void Start() {}
  // A class with no Update (or LateUpdate) of its own is not called for it again: most
  // components have neither, and the frame skips them without a call.
  virtual void Update() { updates_ = false; }
  virtual void LateUpdate() { lateUpdates_ = false; }
  // Trigger contacts with another object's volume; both sides are told.
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnTriggerExit(GameObject& /*other*/) {}
  // Called when the object is destroyed (not when the world is torn down).
  virtual void OnDestroy() {}
  // The application was paused (true) or resumed (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  // A call by name (a tween's completion call, an animation event). True when handled.
  virtual bool OnMessage(std::string_view /*name*/) { return false; }

  // The per-frame step of engine components (animators, skeletons), run after every Update.
  virtual void EngineTick(float /*dt*/) {}

  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return started_; }

  // Delayed work owned by this behaviour's object: dropped when the object is destroyed or
  // deactivated before it is due.
  void Invoke(const std::string& name, float delay, std::function<void()> task);
  void InvokeRepeating(const std::string& name, float delay, float rate,
                       std::function<void()> task);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();  // every named call of this behaviour
  bool IsInvoking(const std::string& name) const;
  // Drops every routine and delayed call this behaviour started.
  void StopAllRoutines();

 protected:
  // Set by engine components that want EngineTick.
  bool engineTicked_ = false;

 private:
  friend class World;
  bool awoken_ = false;
  bool started_ = false;
  bool updates_ = true;
  bool lateUpdates_ = true;
};

// An object of the scene: a name, a tag, an active flag, a transform in a hierarchy, and
// components.
class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return world_; }
  std::weak_ptr<LifeToken> Life() const { return life_; }
  std::uint64_t Id() const { return id_; }

  std::string name;
  std::string tag;
  // Survives scene loads.
  bool dontDestroyOnLoad = false;

  // Active flags: an object is active in the hierarchy when it and all its parents are.
  bool ActiveSelf() const { return activeSelf_; }
  // Every behaviour asks this several times a frame: the walk up the parents happens once per
  // change anywhere in the world's hierarchy.
  bool ActiveInHierarchy() const {
    return activeRevision_ == hierarchyRevision_ ? activeInHierarchy_ : WalkActiveInHierarchy();
  }
  void SetActive(bool active);

  // Marked for destruction at the end of the frame (or already being destroyed).
  bool IsDestroying() const { return destroying_; }

  // Transform. Local values are relative to the parent; world values compose the chain.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Moved();
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = q;
    Moved();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Moved();
  }
  Vec3 Position() const;
  void SetPosition(const Vec3& worldPosition);
  Quat Rotation() const;
  void SetRotation(const Quat& worldRotation);
  Vec3 LossyScale() const;
  // Rotates about world axes by the Euler angles (degrees).
  void Rotate(const Vec3& eulerDegrees);
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 Up() const { return Rotation().Rotate({0, 1, 0}); }

  GameObject* Parent() const { return parent_; }
  // Re-parents the object; with keepWorld the world position, rotation and scale stay.
  void SetParent(GameObject* parent, bool keepWorld = true);
  const std::vector<GameObject*>& Children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  GameObject* Find(std::string_view path) const;
  int SiblingIndex() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    // Views and the built-in player ask for the same components every frame; each answer
    // is kept until a component is added (none is ever removed from a living object).
    const std::type_info* wanted = &typeid(T);
    for (const FoundComponent& found : found_) {
      if (found.type == wanted) {
        return static_cast<T*>(found.component);
      }
    }
    T* first = nullptr;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) {
        first = t;
        break;
      }
    }
    found_.push_back({wanted, first});
    return first;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) {
      return own;
    }
    for (GameObject* child : children_) {
      if (T* found = child->GetComponentInChildren<T>()) {
        return found;
      }
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) {
        out.push_back(t);
      }
    }
    for (GameObject* child : children_) {
      child->GetComponentsInChildren(out);
    }
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls OnMessage(name) on every behaviour of the object; true when one handled it.
  bool SendMessage(std::string_view name);

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> component);
  void DetachFromParent();

  World& world_;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  std::uint64_t id_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  // ActiveInHierarchy as of the world's hierarchy revision `activeRevision_`.
  bool WalkActiveInHierarchy() const;
  const std::uint64_t& hierarchyRevision_;  // the world's
  // The world frame children are placed in: this object's world position, rotation and
  // scale, whether that frame neither turns nor scales (`plain`), and whether a child's world
  // position is its local one plus `position` to the bit (`additive`: no level turns or
  // scales, and at most one moves away from the origin, so the sum has one rounding however
  // it is grouped). Kept until the world's transform revision changes.
  struct ChildFrame {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    bool plain = false;
    bool additive = false;
  };
  const ChildFrame& Frame() const {
    return frameRevision_ == transformRevision_ ? frame_ : RefreshFrame();
  }
  const ChildFrame& RefreshFrame() const;
  // The frame of every descendant changes with this object's; a childless object's frame is
  // read by no one (a new child changes the hierarchy).
  void Moved() {
    if (!children_.empty()) {
      ++transformRevision_;
    }
  }
  std::uint64_t& transformRevision_;  // the world's
  mutable ChildFrame frame_;
  mutable std::uint64_t frameRevision_ = 0;
  mutable bool activeInHierarchy_ = true;
  mutable std::uint64_t activeRevision_ = 0;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // GetComponent's answers by the type asked for (a T*, none included).
  struct FoundComponent {
    const std::type_info* type;
    void* component;
  };
  mutable std::vector<FoundComponent> found_;
};

inline bool Behaviour::IsActiveAndEnabled() const {
  const GameObject* obj = gameObject();
  return enabled && obj && !obj->IsDestroying() && obj->ActiveInHierarchy();
}
