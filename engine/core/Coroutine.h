#pragma once
// Timed sequences as C++20 coroutines owned by a Behaviour:
//   Coroutine Blink() { co_await WaitForSeconds(0.2f); ...; co_await NextFrame(); }
//   StartCoroutine(Blink());
// A coroutine runs to its first wait when started, then resumes in the coroutine phase of the
// frame once its wait is over. It is destroyed with its owner (destroyed or deactivated).
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;  // time at which the wait ends
  int frame = 0;     // frame in which the wait began
  std::function<bool()> predicate;
};

class Coroutine {
 public:
  struct promise_type {
    WaitState wait;
    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Coroutine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitables. Each records its wait in the promise and suspends.
struct WaitAwaitable {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h);
  void await_resume() const noexcept {}
};

WaitAwaitable WaitForSeconds(float seconds);          // scaled game time
WaitAwaitable WaitForSecondsRealtime(float seconds);  // unscaled real time
WaitAwaitable WaitUntil(std::function<bool()> predicate);
WaitAwaitable NextFrame();

}  // namespace engine
