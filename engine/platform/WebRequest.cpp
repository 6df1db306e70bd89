/*
 * Turns a Get call into a shared WebTransfer and hands it to the WebRequests module of the current
 * Runtime, which runs it on a worker thread. The returned handle shares ownership with the worker
 * and forwards its queries to the transfer. An empty handle answers with fixed values and ignores
 * Abort.
 */
#include "engine/platform/WebRequest.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebRequests.h"
#include "engine/platform/WebTransfer.h"

namespace engine {

namespace {
// Marked as a network error so that Succeeded() is false for an empty handle.
const WebResponse kNoResponse{0, {}, "no request", true};
const std::string kNoUrl;
}  // namespace

WebRequest WebRequest::Get(std::string url, WebRequestOptions options, Completion onComplete) {
  auto transfer = std::make_shared<WebTransfer>(std::move(url), std::move(options), std::move(onComplete),
                                                "Tiptoe/" + Application::version());
  if (!Runtime::HasCurrent()) {
    Log::Error("web request for {} made without a running engine; it fails", transfer->url());
    // Marks the transfer done and failed at once and drops the completion; no thread is started.
    transfer->Abort("no running engine to deliver the result");
    return WebRequest(std::move(transfer));
  }
  Runtime& runtime = Runtime::Current();
  runtime.Require<WebRequests>().Start(transfer, runtime.mainThread());
  return WebRequest(std::move(transfer));
}

bool WebRequest::isDone() const { return transfer_ && transfer_->done(); }
const WebResponse& WebRequest::response() const { return transfer_ ? transfer_->response() : kNoResponse; }
const std::string& WebRequest::url() const { return transfer_ ? transfer_->url() : kNoUrl; }

void WebRequest::Abort() {
  if (transfer_) transfer_->Abort("aborted");
}

}  // namespace engine
