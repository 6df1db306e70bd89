#pragma once
// The worker threads of the web requests of one Runtime. Installed by the first request;
// joins the threads of finished transfers at the end of each frame, and on shutdown aborts
// whatever still runs and waits for its thread (curl is woken at once, so that is quick).
//
// With WaitEachFrame on (headless runs, whose game time runs as fast as the machine allows), the
// start of each frame, before the completions run, waits for every transfer still running, each
// at most until its own time-out: a result then always lands in the first frame after its request
// (the next frame for a request made during one), whatever the machine's speed or load.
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
  // For the whole program; off by default (results land whenever they arrive, in real time).
  static void SetWaitEachFrame(bool on);

  void BeforeCompletions() override;
  void EndOfFrame() override;
  void Shutdown() override;

 private:
  struct Worker {
    std::shared_ptr<WebTransfer> transfer;
    std::thread thread;
    MainThreadQueue* queue;
  };
  void JoinFinished();
  void WaitForAll();
  void AbortAll();

  std::vector<Worker> workers_;
};

}  // namespace engine
