/*
 * Builds the waits that coroutines suspend on: a factory fills a WaitState, and co_await moves it
 * into the promise.
 */
#include "engine/core/Coroutine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void Coroutine::promise_type::unhandled_exception() {
  try {
    // Rethrows the current exception to learn its type; once logged it goes no further, and the
    // coroutine ends.
    throw;
  } catch (const std::exception& e) {
    Log::Error("coroutine ended by an exception: {}", e.what());
  } catch (...) {
    Log::Error("coroutine ended by an unknown exception");
  }
}

void WaitAwaitable::await_suspend(Coroutine::Handle h) {
  // Stamped on suspension, not when the awaitable is built.
  state.frame = Runtime::Current().time().frameCount;
  h.promise().wait = std::move(state);
}

WaitAwaitable WaitForSeconds(float seconds) {
  WaitState w;
  w.kind = WaitKind::ScaledSeconds;
  // The deadline is fixed at the call: at time 10, a wait of 0.5 ends at 10.5.
  w.until = Runtime::Current().time().time + seconds;
  return WaitAwaitable{std::move(w)};
}

WaitAwaitable WaitForSecondsRealtime(float seconds) {
  WaitState w;
  w.kind = WaitKind::RealSeconds;
  w.until = Runtime::Current().time().realtime + seconds;
  return WaitAwaitable{std::move(w)};
}

WaitAwaitable WaitUntil(std::function<bool()> predicate) {
  WaitState w;
  w.kind = WaitKind::Until;
  w.predicate = std::move(predicate);
  return WaitAwaitable{std::move(w)};
}

WaitAwaitable NextFrame() {
  WaitState w;
  w.kind = WaitKind::NextFrame;
  return WaitAwaitable{std::move(w)};
}

}  // namespace engine
