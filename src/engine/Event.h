#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace detail {

// The part of an event a subscription handle can reach after the event itself is gone.
struct EventCore {
  virtual ~EventCore() = default;
  virtual void Remove(std::uint64_t id) = 0;
};

}  // namespace detail

// Membership of one handler in an event, owned by the subscriber: the handler leaves the event
// when the handle is reset or destroyed, so a subscriber that dies can never be called. Safe to
// outlive the event.
class Subscription {
 public:
  Subscription() = default;
  ~Subscription() { Reset(); }
  Subscription(Subscription&& other) noexcept
      : core_(std::move(other.core_)), id_(std::exchange(other.id_, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      core_ = std::move(other.core_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // Leaves the event now; nothing when already left.
  void Reset() {
    if (const auto core = core_.lock()) {
      core->Remove(id_);
    }
    core_.reset();
    id_ = 0;
  }

 private:
  template <class... Args>
  friend class Event;
  Subscription(std::weak_ptr<detail::EventCore> core, std::uint64_t id)
      : core_(std::move(core)), id_(id) {}

  std::weak_ptr<detail::EventCore> core_;
  std::uint64_t id_ = 0;
};

// A notification with any number of subscribers, called in subscription order. Raising one
// with no subscribers does nothing. Every subscriber is tied to a lifetime, so events (above
// all the class-wide ones) never call a subscriber that is gone: either the subscriber keeps
// the returned Subscription, or the handler is bound to a component and leaves with its
// object. A subscriber removed while the event is being raised is not called afterwards.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // The handler stays until the returned handle is reset or destroyed.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    const std::uint64_t id = core_->Add({}, false, std::move(handler));
    return Subscription(core_, id);
  }

  // The handler stays while `subscriber`'s object exists.
  void Subscribe(const Component& subscriber, Handler handler) {
    core_->Add(subscriber.Life(), true, std::move(handler));
  }

  void Invoke(Args... args) {
    // Held for the raise: a handler may destroy the object that owns this event.
    const std::shared_ptr<Core> core = core_;
    core->Raise(args...);
  }

 private:
  class Core : public detail::EventCore {
   public:
    std::uint64_t Add(std::weak_ptr<LifeToken> life, bool bound, Handler handler) {
      Compact();
      handlers_.push_back({++lastId_, std::move(life), bound, std::move(handler)});
      return lastId_;
    }

    void Remove(std::uint64_t id) override {
      for (auto& entry : handlers_) {
        if (entry.id == id) {
          entry.id = 0;
        }
      }
      Compact();
    }

    void Raise(Args... args) {
      ++raising_;
      // Index loop: handlers may subscribe more while we raise; those wait for the next raise.
      const std::size_t count = handlers_.size();
      for (std::size_t i = 0; i < count; ++i) {
        if (Live(handlers_[i])) {
          Handler handler = handlers_[i].handler;
          handler(args...);
        }
      }
      --raising_;
      Compact();
    }

   private:
    struct Entry {
      std::uint64_t id;
      std::weak_ptr<LifeToken> life;
      bool bound;  // tied to `life` rather than to a handle
      Handler handler;
    };

    static bool Live(const Entry& entry) {
      return entry.id != 0 && !(entry.bound && entry.life.expired());
    }

    // Entries are only dropped between raises, so a raise's indices stay valid.
    void Compact() {
      if (raising_ == 0) {
        std::erase_if(handlers_, [](const Entry& entry) { return !Live(entry); });
      }
    }

    std::vector<Entry> handlers_;
    std::uint64_t lastId_ = 0;
    int raising_ = 0;
  };

  std::shared_ptr<Core> core_ = std::make_shared<Core>();
};
