#include "engine/platform/WebRequests.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/platform/WebTransfer.h"

namespace engine {

namespace {
bool waitEachFrame = false;
}  // namespace

void WebRequests::SetWaitEachFrame(bool on) { waitEachFrame = on; }

WebRequests::WebRequests() {
  // Once per program, from the main thread, before the first worker exists.
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebRequests::~WebRequests() { AbortAll(); }

void WebRequests::Start(std::shared_ptr<WebTransfer> transfer, MainThreadQueue& queue) {
  JoinFinished();
  std::thread thread([transfer, &queue] { transfer->Run(queue); });
  workers_.push_back(Worker{std::move(transfer), std::move(thread), &queue});
}

void WebRequests::JoinFinished() {
  for (size_t i = 0; i < workers_.size();) {
    if (workers_[i].transfer->workerFinished()) {
      workers_[i].thread.join();
      workers_[i] = std::move(workers_.back());
      workers_.pop_back();
    } else {
      ++i;
    }
  }
}

// Waiting here, rather than at the end of a frame, also covers requests made between frames (while
// a scene loads): every transfer started before a frame's completions run is delivered in that frame.
void WebRequests::BeforeCompletions() {
  if (waitEachFrame) WaitForAll();
}

void WebRequests::EndOfFrame() { JoinFinished(); }

void WebRequests::WaitForAll() {
  // A worker that outlived its time-out is already ended for the game; it is joined once it returns.
  for (Worker& w : workers_)
    if (!w.transfer->done()) w.transfer->WaitForWorker(*w.queue);
}

void WebRequests::Shutdown() { AbortAll(); }

void WebRequests::AbortAll() {
  for (Worker& w : workers_) w.transfer->Abort("aborted: the program is shutting down");
  for (Worker& w : workers_) w.thread.join();
  workers_.clear();
}

}  // namespace engine
