/*
 * Carries out one curl transfer on a worker thread and hands its result back to the main thread.
 * Run calls Perform, which sets up a curl handle, drives it and turns the outcome into a
 * WebResponse, then posts Deliver to the queue. The worker leaves done_, response_ and onComplete_
 * to Deliver and Abort, which run on the main thread; the two sides share the atomic cancelled_
 * and workerFinished_. Whichever of Deliver and Abort comes first settles the result, and later
 * calls change nothing.
 */
#include "engine/platform/WebTransfer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

namespace engine {

namespace fs = std::filesystem;

// Where the body goes: memory, or a temporary file beside the destination.
struct WebTransfer::Sink {
  WebTransfer* transfer;
  std::string* memory = nullptr;
  std::FILE* file = nullptr;
  size_t received = 0;
  bool tooLarge = false;
  bool writeFailed = false;
};

WebTransfer::WebTransfer(std::string url, WebRequestOptions options, Completion onComplete, std::string userAgent)
    : url_(std::move(url)),
      options_(std::move(options)),
      userAgent_(std::move(userAgent)),
      multi_(curl_multi_init()),
      onComplete_(std::move(onComplete)) {}

WebTransfer::~WebTransfer() {
  if (multi_) curl_multi_cleanup(multi_);
}

void WebTransfer::Abort(const char* why) {
  if (done_) return;
  // Set before the wake-up, so a worker sleeping in curl_multi_poll finds the flag when it loops.
  cancelled_.store(true, std::memory_order_release);
  if (multi_) curl_multi_wakeup(multi_);
  done_ = true;
  response_ = WebResponse();
  response_.networkError = true;
  response_.error = why;
  // The completion will not run, and whatever it captured is let go now.
  onComplete_ = nullptr;
}

void WebTransfer::Run(MainThreadQueue& queue) {
  WebResponse result = Perform();
  // Posted before workerFinished_ is set, so once WaitForWorker returns true the result has
  // already been queued. The captured pointer keeps the transfer alive until delivery.
  queue.Post([self = shared_from_this(), result = std::move(result)]() mutable { self->Deliver(std::move(result)); });
  // Held while the flag changes; otherwise the notification could fall between a waiter's check
  // and its sleep and be lost.
  std::lock_guard lock(finishedMutex_);
  workerFinished_.store(true, std::memory_order_release);
  finishedSignal_.notify_all();
}

bool WebTransfer::WaitForWorker(MainThreadQueue& queue) {
  // curl's own time-out normally ends the transfer first; the grace covers a blocking file://
  // read, which curl cannot interrupt.
  const auto deadline = startedAt_ + options_.timeout + std::chrono::seconds(1);
  {
    std::unique_lock lock(finishedMutex_);
    if (finishedSignal_.wait_until(lock, deadline, [this] { return workerFinished(); })) return true;
  }
  cancelled_.store(true, std::memory_order_release);
  if (multi_) curl_multi_wakeup(multi_);
  // Goes through the queue like a normal result. If the worker's own result turns up later,
  // Deliver finds done_ set and drops it.
  queue.Post([self = shared_from_this(), timeout = options_.timeout.count()] {
    self->Deliver(Failed(fmt::format("timed out after {} ms", timeout)));
  });
  return false;
}

void WebTransfer::Deliver(WebResponse response) {
  if (done_) return;  // aborted meanwhile
  done_ = true;
  response_ = std::move(response);
  // Released after the call, so whatever the completion holds does not outlive it.
  Completion completion = std::move(onComplete_);
  onComplete_ = nullptr;
  if (completion) completion(response_);
}

size_t WebTransfer::OnData(char* data, size_t size, size_t count, void* userData) {
  auto* sink = static_cast<Sink*>(userData);
  const size_t bytes = size * count;
  // A return value other than the block's size makes curl end the transfer with a write error.
  if (sink->transfer->cancelled_.load(std::memory_order_acquire)) return 0;
  // Counts the bytes as they arrive, after any decompression, so it also covers answers that
  // announce no size. With a limit of 100 and 90 received, a block of 20 is refused and one of 10
  // still fits.
  if (sink->received + bytes > sink->transfer->options_.maxBytes) {
    sink->tooLarge = true;
    return 0;
  }
  sink->received += bytes;
  if (sink->memory) {
    sink->memory->append(data, bytes);
  } else if (std::fwrite(data, 1, bytes, sink->file) != bytes) {
    sink->writeFailed = true;
    return 0;
  }
  return bytes;
}

int WebTransfer::OnProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Also reached inside blocking file:// reads, where the multi poll never gets a say.
  return static_cast<WebTransfer*>(transfer)->cancelled_.load(std::memory_order_acquire) ? 1 : 0;
}

CURL* WebTransfer::MakeHandle(Sink& sink, char* errorText) const {
  CURL* easy = curl_easy_init();
  if (!easy) return nullptr;
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  // Only these schemes, and never a redirect into a local file.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM for DNS time-outs
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeout.count()));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBytes));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str());
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfer::OnData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  // curl calls the progress function only when this option is off.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &WebTransfer::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, const_cast<WebTransfer*>(this));
  return easy;
}

CURLcode WebTransfer::RunToEnd(CURL* easy) {
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode code = CURLE_OK;
  bool finished = false;
  while (!finished && !cancelled_.load(std::memory_order_acquire)) {
    int running = 0;
    if (curl_multi_perform(multi_, &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        code = message->data.result;
        finished = true;
      }
    }
    if (finished || running == 0) break;
    // Sleeps until there is socket activity, a curl timer is due or Abort wakes us.
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
  // The handle must leave multi_ before Perform cleans it up. After a cancel, code may still be
  // CURLE_OK, so Perform has to look at cancelled_ first.
  curl_multi_remove_handle(multi_, easy);
  return code;
}

WebResponse WebTransfer::Perform() {
  WebResponse result;
  const bool toFile = !options_.destinationFile.empty();
  const fs::path partial = options_.destinationFile + ".part";
  Sink sink{this};
  if (toFile) {
    sink.file = std::fopen(partial.c_str(), "wb");
    if (!sink.file) return Failed(fmt::format("cannot write {}", partial.string()));
  } else {
    sink.memory = &result.bytes;
  }

  char errorText[CURL_ERROR_SIZE] = "";
  CURLcode code = CURLE_FAILED_INIT;
  if (CURL* easy = multi_ ? MakeHandle(sink, errorText) : nullptr) {
    code = RunToEnd(easy);
    // Must be read before the handle is cleaned up.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(easy);
  }

  // The most specific cause is tested first: an oversized body or a failed write would otherwise
  // appear as curl's general write error.
  if (cancelled_.load(std::memory_order_acquire))
    result.error = "aborted";
  else if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    result.error = fmt::format("the response is larger than {} bytes", options_.maxBytes);
  else if (sink.writeFailed)
    result.error = fmt::format("cannot write {}", partial.string());
  else if (code != CURLE_OK)
    result.error = errorText[0] ? errorText : curl_easy_strerror(code);
  result.networkError = !result.error.empty();
  // A 404 is a completed transfer: networkError stays false, but the error text is set and
  // Succeeded() is false, so a partial file is dropped below.
  if (!result.networkError && result.IsHttpError()) result.error = fmt::format("HTTP status {}", result.status);

  if (sink.file) SettleFile(sink.file, partial, result);
  return result;
}

// Closes the partial file and moves it over the destination only after full success; otherwise
// deletes it, leaving any earlier destination alone.
void WebTransfer::SettleFile(std::FILE* file, const fs::path& partial, WebResponse& result) const {
  bool keep = result.Succeeded();
  // fclose writes out the last buffered bytes, so a full disk may show up only here. An earlier
  // error text is kept.
  if (std::fclose(file) != 0 && keep) {
    keep = false;
    result.networkError = true;
    result.error = fmt::format("cannot write {}", partial.string());
  }
  std::error_code ec;
  if (keep) {
    fs::rename(partial, options_.destinationFile, ec);
    if (!ec) return;
    result.networkError = true;
    result.error = fmt::format("cannot replace {}: {}", options_.destinationFile, ec.message());
  }
  fs::remove(partial, ec);
}

WebResponse WebTransfer::Failed(std::string why) {
  WebResponse result;
  result.networkError = true;
  result.error = std::move(why);
  return result;
}

}  // namespace engine
