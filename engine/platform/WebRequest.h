#pragma once
// A GET of an http, https or file address, run on a worker thread.
//
// - The result (status, bytes, error text) reaches the main thread in the main-thread phase of
//   a later frame: the completion runs there, never on the worker and never inside Get().
// - Other schemes are refused by curl itself; redirects go to http or https only, at most
//   options.maxRedirects of them.
// - Dropping the handle does not stop the transfer (a completion still runs); Abort() does,
//   and so does the end of the Runtime. An aborted request is done, failed, without completion.
// - Needs a running Runtime; main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/WebResponse.h"

namespace engine {

class WebTransfer;

class WebRequest {
 public:
  using Completion = std::function<void(const WebResponse&)>;

  // No request.
  WebRequest() = default;
  static WebRequest Get(std::string url, WebRequestOptions options = {}, Completion onComplete = {});

  bool valid() const { return transfer_ != nullptr; }
  bool isDone() const;
  // Meaningful once isDone().
  const WebResponse& response() const;
  const std::string& url() const;
  void Abort();

 private:
  explicit WebRequest(std::shared_ptr<WebTransfer> transfer) : transfer_(std::move(transfer)) {}
  std::shared_ptr<WebTransfer> transfer_;
};

}  // namespace engine
