#pragma once
// Completions of work done on other threads, run on the main thread in phase 2 of the frame.
// The only lock of the engine lives here.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  void Post(std::function<void()> fn);
  // Runs everything posted before the call; work posted meanwhile waits for the next frame.
  void Drain();
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
};

}  // namespace engine
