#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A notification with any number of subscribers, called in subscription order. Raising one
// with no subscribers does nothing. Subscribing returns an id for unsubscribing; a subscriber
// removed while the event is being raised is not called afterwards.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id Subscribe(Handler handler) {
    const Id id = ++lastId_;
    handlers_.push_back({id, std::move(handler)});
    return id;
  }

  void Unsubscribe(Id id) {
    for (auto& entry : handlers_) {
      if (entry.id == id) {
        entry.id = 0;
      }
    }
    Compact();
  }

  void Clear() {
    for (auto& entry : handlers_) {
      entry.id = 0;
    }
    Compact();
  }

  bool Empty() const {
    for (const auto& entry : handlers_) {
      if (entry.id != 0) {
        return false;
      }
    }
    return true;
  }

  void Invoke(Args... args) {
    ++raising_;
    // Index loop: handlers may subscribe more while we raise; those wait for the next raise.
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (handlers_[i].id != 0) {
        Handler handler = handlers_[i].handler;
        handler(args...);
      }
    }
    --raising_;
    Compact();
  }

 private:
  struct Entry {
    Id id;
    Handler handler;
  };

  void Compact() {
    if (raising_ == 0) {
      std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
    }
  }

  std::vector<Entry> handlers_;
  Id lastId_ = 0;
  int raising_ = 0;
};
