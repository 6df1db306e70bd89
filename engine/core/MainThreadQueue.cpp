/*
 * Hands callbacks from other threads to the one that drains them, in posting order.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
  {
    std::lock_guard lock(mutex_);
    // Swapping under the lock lets callbacks run unlocked, so one may call Post without deadlock.
    running_.swap(queue_);
  }
  for (auto& fn : running_) fn();
  running_.clear();
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace engine
