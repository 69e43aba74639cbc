#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/Object.h"

// The class-wide instance of a scene or process service: the service sets it when it wakes
// (`instance = this;`) and callers reach the service only through it. It is a weak handle, so
// an instance whose object is gone reads as none and nothing has to unregister; the latest
// registration wins, so a new scene's service replaces the old scene's. T may be an interface
// that is not itself a component: the handle then takes the lifetime of the component that
// implements it.
//
//   class Music : public Behaviour {
//    public:
//     static inline Instance<Music> instance;
//   };
template <class T>
class Instance {
 public:
  Instance() = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  // Registers a component that is, or implements, T.
  template <class Service>
  requires std::is_base_of_v<Component, Service> && std::is_convertible_v<Service*, T*> Instance&
  operator=(Service* service) {
    target_ = service;
    life_ = service ? service->Life() : std::weak_ptr<LifeToken>{};
    return *this;
  }
  Instance& operator=(std::nullptr_t) {
    target_ = nullptr;
    life_.reset();
    return *this;
  }

  T* Get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};
