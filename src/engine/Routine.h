#pragma once

#include <coroutine>
#include <exception>
#include <utility>

// Timed routines as C++20 coroutines. A routine is a member function returning `Routine` that
// suspends with `co_await Wait(seconds)` or `co_await NextFrame()`. It is started on a
// behaviour (`World::StartRoutine`), runs at once until its first wait, and is resumed by the
// world's scheduler; it is dropped (its frame destroyed) with its owner.
//
// The awaiters are trivially destructible on purpose: GCC 12 may destroy a temporary built
// inside `co_await` twice, which is harmless only for such types. Pass routine arguments by
// value and do not write coroutine lambdas with captures.

class Routine {
 public:
  struct promise_type {
    // Seconds of game time to wait before the next resume; negative = one frame.
    double waitSeconds = -1;
    bool waitFrame = true;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  // Hands the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Destroy() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }
  Handle handle_;
};

// Suspends the routine for `seconds` of game time (0 or less: until the next frame).
struct Wait {
  // A constructor, not an aggregate: clang 14 cannot build aggregates from parentheses.
  constexpr explicit Wait(double waitSeconds) : seconds(waitSeconds) {}

  double seconds;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitSeconds = seconds;
    h.promise().waitFrame = seconds <= 0;
  }
  void await_resume() const noexcept {}
};

// Suspends the routine until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitSeconds = 0;
    h.promise().waitFrame = true;
  }
  void await_resume() const noexcept {}
};
