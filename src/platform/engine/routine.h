// Resumable routines: C++20 coroutines that a component starts and the engine
// steps once per frame (after the delayed calls). A routine is a member
// function of its component returning Routine; it may wait with
//
//   co_await NextFrame{};
//   co_await WaitSeconds{1.5f};          // game time: time scale 0 holds it
//   co_await WaitSecondsUnscaled{1.5f};  // real time
//   co_await WaitUntil{[this] { return done; }};
//   co_await OtherRoutine();             // runs it to its end first
//
// It must not capture anything that dies before its component does.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace md {

using RoutineId = uint32_t;

struct RoutineWait {
  enum class Kind { kNone, kNextFrame, kSeconds, kSecondsUnscaled, kUntil };
  Kind kind = Kind::kNone;
  double seconds = 0;  // duration asked for
  int64_t until = 0;   // clock ticks once armed
  bool armed = false;
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<promise_type> child;  // a routine this one awaits

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    ~promise_type() {
      if (child) child.destroy();
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it at once; the awaiting routine goes on after it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    parent.promise().child = Release();
    return parent.promise().child;
  }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

namespace routine_detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace routine_detail

struct NextFrame {
  routine_detail::WaitAwaiter operator co_await() const {
    return {{RoutineWait::Kind::kNextFrame, 0, 0, false, {}}};
  }
};
struct WaitSeconds {
  float seconds;
  routine_detail::WaitAwaiter operator co_await() const {
    return {{RoutineWait::Kind::kSeconds, seconds, 0, false, {}}};
  }
};
struct WaitSecondsUnscaled {
  float seconds;
  routine_detail::WaitAwaiter operator co_await() const {
    return {{RoutineWait::Kind::kSecondsUnscaled, seconds, 0, false, {}}};
  }
};
struct WaitUntil {
  std::function<bool()> condition;
  routine_detail::WaitAwaiter operator co_await() const {
    return {{RoutineWait::Kind::kUntil, 0, 0, false, condition}};
  }
};

// Steps a routine chain: resumes the innermost routine whose wait is over.
// Returns true when the routine has ended. Times are the clock's ticks now.
bool StepRoutine(Routine::Handle h, int64_t gameTicks, int64_t unscaledTicks);
// Arms the time waits of a routine chain that has just suspended.
void ArmRoutine(Routine::Handle h, int64_t gameTicks, int64_t unscaledTicks);

}  // namespace md
