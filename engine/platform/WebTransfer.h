#pragma once
// One GET, shared between the main thread (which started it and receives its result) and the
// worker thread that runs it. The worker touches only its own locals, the atomics and the
// curl multi handle; the result crosses to the main thread through the MainThreadQueue.
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/WebResponse.h"

namespace engine {

class WebTransfer : public std::enable_shared_from_this<WebTransfer> {
 public:
  using Completion = std::function<void(const WebResponse&)>;

  WebTransfer(std::string url, WebRequestOptions options, Completion onComplete, std::string userAgent);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Worker thread: performs the transfer, then posts its result to `queue`.
  void Run(MainThreadQueue& queue);

  // Main thread: stops the transfer soon and ends it now as failed with `why`; the completion
  // will not run. Nothing happens when it has ended already.
  void Abort(const char* why);

  // Main thread: waits until the worker has returned, at most until the transfer's own
  // time-out (plus a grace) is over; then ends it as timed out through `queue`, as a result
  // would, and leaves the worker to finish on its own. Returns whether the worker returned.
  bool WaitForWorker(MainThreadQueue& queue);

  // Main thread.
  bool done() const { return done_; }
  const WebResponse& response() const { return response_; }
  const std::string& url() const { return url_; }
  // Any thread: the worker has returned (its thread can be joined without waiting).
  bool workerFinished() const { return workerFinished_.load(std::memory_order_acquire); }

 private:
  struct Sink;
  WebResponse Perform();
  CURL* MakeHandle(Sink& sink, char* errorText) const;
  // Drives the transfer until it ends or is cancelled; returns curl's result.
  CURLcode RunToEnd(CURL* easy);
  // Moves a complete download into place, or removes the partial file.
  void SettleFile(std::FILE* file, const std::filesystem::path& partial, WebResponse& result) const;
  static WebResponse Failed(std::string why);
  void Deliver(WebResponse response);
  static size_t OnData(char* data, size_t size, size_t count, void* sink);
  static int OnProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

  const std::string url_;
  const WebRequestOptions options_;
  const std::string userAgent_;
  CURLM* multi_ = nullptr;  // made on the main thread so Abort can wake the worker's poll
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> workerFinished_{false};
  const std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
  std::mutex finishedMutex_;
  std::condition_variable finishedSignal_;

  // Main thread only.
  Completion onComplete_;
  bool done_ = false;
  WebResponse response_;
};

}  // namespace engine
