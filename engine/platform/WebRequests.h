#pragma once
// The worker threads of the web requests of one Runtime. Installed by the first request;
// joins the threads of finished transfers at the end of each frame, and on shutdown aborts
// whatever still runs and waits for its thread (curl is woken at once, so that is quick).
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class WebTransfer;

class WebRequests final : public EngineModule {
 public:
  WebRequests();
  ~WebRequests() override;

  // Runs `transfer` on a new worker thread; its result is delivered through `queue`.
  void Start(std::shared_ptr<WebTransfer> transfer, MainThreadQueue& queue);
  size_t WorkerCount() const { return workers_.size(); }

  void EndOfFrame() override;
  void Shutdown() override;

 private:
  struct Worker {
    std::shared_ptr<WebTransfer> transfer;
    std::thread thread;
  };
  void JoinFinished();
  void AbortAll();

  std::vector<Worker> workers_;
};

}  // namespace engine
