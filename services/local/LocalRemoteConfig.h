#pragma once
// Local stand-in of the remote configuration service. A fetch is a real web request to the
// address of the services file (http, https or file); the document is a JSON object of key to
// text value. No address, a failed request, an error status or a document that is not such an
// object makes a failed fetch (reason "error", or "invalid" for a bad document) with a clear
// message, never a crash; nothing is activated then.
#include <map>

#include "engine/platform/WebRequest.h"
#include "services/OutsideServices.h"
#include "services/local/LocalRecorder.h"

namespace QuorvaneSDKSlim::local {

class LocalRemoteConfig final : public RemoteConfigService, LocalRecorder {
 public:
  LocalRemoteConfig(std::string url, bool throttled, float timeoutSeconds)
      : LocalRecorder("RemoteConfig"), url_(std::move(url)), throttled_(throttled), timeoutSeconds_(timeoutSeconds) {}
  ~LocalRemoteConfig() override;

  bool IsDeveloperMode() const override { return developerMode_; }
  void SetDeveloperMode(bool on) override;
  void SetDefaults(const OutsideValues& defaults) override;
  void FetchAsync(int64_t cacheExpiration, std::function<void()> done) override;
  FetchStatus LastFetchStatus() const override { return status_; }
  FailureReason LastFetchFailureReason() const override { return reason_; }
  void ActivateFetched() override;
  std::string StringValue(const std::string& key) const override;
  std::optional<bool> BooleanValue(const std::string& key) const override;

  // The values of a document, or nullopt with `error` set when it is not a JSON object whose
  // values are text (numbers and booleans are taken as their text; other kinds are skipped
  // with a note in `skipped`).
  static std::optional<std::map<std::string, std::string>> ParseDocument(const std::string& text, std::string& error,
                                                                         std::vector<std::string>& skipped);

 private:
  void Finish(FetchStatus status, FailureReason reason, const std::string& why);

  std::string url_;
  bool throttled_;
  float timeoutSeconds_;
  bool developerMode_ = false;
  std::map<std::string, std::string> defaults_, fetched_, active_;
  FetchStatus status_ = FetchStatus::Failure;
  FailureReason reason_ = FailureReason::None;
  std::function<void()> done_;
  engine::WebRequest request_;
};

}  // namespace QuorvaneSDKSlim::local
