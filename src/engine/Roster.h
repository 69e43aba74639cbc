#pragma once

#include <algorithm>
#include <vector>

#include "engine/Object.h"

// A class-wide list of the live components of one class, for components looked up every
// frame: finding them walks this list instead of every object of the world. A class joins by
// deriving from Roster<Itself>; a component is listed from its construction to its destruction.
template <class T>
class Roster {
 public:
  // The listed components of `world` on active objects not marked for destruction (what
  // World::FindObjectsOfType would find), in creation order.
  static std::vector<T*> InWorld(const World& world) {
    std::vector<T*> out;
    for (Roster* member : members_) {
      T* component = static_cast<T*>(member);
      const GameObject* obj = component->gameObject();
      if (obj && &obj->world() == &world && !obj->IsDestroying() && obj->ActiveInHierarchy()) {
        out.push_back(component);
      }
    }
    return out;
  }

 protected:
  Roster() { members_.push_back(this); }
  ~Roster() { members_.erase(std::find(members_.begin(), members_.end(), this)); }
  Roster(const Roster&) = delete;
  Roster& operator=(const Roster&) = delete;

 private:
  static inline std::vector<Roster*> members_;
};
