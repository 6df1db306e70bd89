/*
 * Keeps three maps of text values: defaults_, fetched_ from the latest successful download, and
 * active_, which lookups try first. A fetch that is refused or answered ends in Finish, which
 * stores the result and runs the callback. A good document goes into fetched_ alone, so the caller
 * has to call ActivateFetched before lookups see it. BooleanValue converts what StringValue finds,
 * so defaults and downloaded values follow the same rules.
 */
#include "services/local/LocalRemoteConfig.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace QuorvaneSDKSlim::local {

namespace {
const char* ReasonName(RemoteConfigService::FailureReason r) {
  switch (r) {
    case RemoteConfigService::FailureReason::Invalid: return "invalid";
    case RemoteConfigService::FailureReason::Throttled: return "throttled";
    case RemoteConfigService::FailureReason::Error: return "error";
    default: return "none";
  }
}
const char* StatusName(RemoteConfigService::FetchStatus s) {
  switch (s) {
    case RemoteConfigService::FetchStatus::Success: return "success";
    case RemoteConfigService::FetchStatus::Pending: return "pending";
    default: return "failure";
  }
}
}  // namespace

// The request's callback captures this and, unlike work given to Later, is not tied to the
// recorder's lifetime, so it is stopped here.
LocalRemoteConfig::~LocalRemoteConfig() { request_.Abort(); }

void LocalRemoteConfig::SetDeveloperMode(bool on) {
  developerMode_ = on;
  Record("SetDeveloperMode", {on});
}

// Replaces the whole earlier set and stores each value as text. The bool case must stay apart from
// std::to_string, which would turn true into "1" where ParseDocument gives "true".
void LocalRemoteConfig::SetDefaults(const OutsideValues& defaults) {
  defaults_.clear();
  nlohmann::json args = nlohmann::json::object();
  for (const auto& [key, value] : defaults.entries()) {
    std::string text = std::visit(
        [](const auto& v) -> std::string {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string>) return v;
          else if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
          else return std::to_string(v);
        },
        value);
    args[key] = text;
    defaults_[key] = std::move(text);
  }
  Record("SetDefaults", {args});
}

void LocalRemoteConfig::FetchAsync(int64_t cacheExpiration, std::function<void()> done) {
  Record("FetchAsync", {cacheExpiration});
  done_ = std::move(done);
  status_ = FetchStatus::Pending;
  reason_ = FailureReason::None;
  // Both refusals go through Later, so the caller finds the status Pending on return and done does
  // not run inside this call.
  if (throttled_) {
    Later(0, [this] { Finish(FetchStatus::Failure, FailureReason::Throttled, "the service refuses fetches for now"); });
    return;
  }
  if (url_.empty()) {
    Later(0, [this] { Finish(FetchStatus::Failure, FailureReason::Error, "no address to fetch from"); });
    return;
  }
  engine::WebRequestOptions options;
  // A timeout of 2.5 seconds becomes 2500 ms. Connecting may take all of it up to 5000 ms: 3
  // seconds gives a connect limit of 3000, 10 seconds one of 5000.
  options.timeout = std::chrono::milliseconds(int64_t(timeoutSeconds_ * 1000));
  options.connectTimeout = std::min(options.timeout, std::chrono::milliseconds(5000));
  options.maxBytes = size_t{1} << 20;  // a configuration document is small
  request_ = engine::WebRequest::Get(url_, options, [this](const engine::WebResponse& response) {
    if (!response.Succeeded()) {
      Finish(FetchStatus::Failure, FailureReason::Error,
             response.networkError ? response.error : "the server answered " + std::to_string(response.status));
      return;
    }
    std::string error;
    std::vector<std::string> skipped;
    auto values = ParseDocument(response.bytes, error, skipped);
    for (const std::string& note : skipped) {
      engine::Log::Warning("Remote configuration: {}", note);
      Record("Problem", {note});
    }
    if (!values) {
      Finish(FetchStatus::Failure, FailureReason::Invalid, error);
      return;
    }
    // active_ is left alone, so values in use do not change until the caller activates them.
    fetched_ = std::move(*values);
    Finish(FetchStatus::Success, FailureReason::None, "");
  });
}

void LocalRemoteConfig::Finish(FetchStatus status, FailureReason reason, const std::string& why) {
  status_ = status;
  reason_ = reason;
  if (status != FetchStatus::Success)
    engine::Log::Warning("Remote configuration fetch failed ({}): {}; the cached values stay in force", ReasonName(reason), why);
  Record("OnFetchComplete", {StatusName(status), ReasonName(reason), why});
  // Moved out first, so done may start another fetch, which stores its own callback, without
  // destroying the one that is running. Status and reason are already set for it to read.
  if (auto done = std::move(done_)) done();
}

void LocalRemoteConfig::ActivateFetched() {
  Record("ActivateFetched");
  // A copy, so activating twice gives the same values. Before the first successful fetch, active_
  // becomes empty and lookups fall through to the defaults.
  active_ = fetched_;
}

std::string LocalRemoteConfig::StringValue(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return "";
}

// A key found nowhere reads as empty text and therefore as false, while text that matches neither
// list, such as "maybe", gives nullopt.
std::optional<bool> LocalRemoteConfig::BooleanValue(const std::string& key) const {
  std::string text = StringValue(key);
  // tolower is undefined for negative values, which a plain char may hold for non-ASCII bytes;
  // hence unsigned char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (text == "true" || text == "1" || text == "yes" || text == "on") return true;
  if (text == "false" || text == "0" || text == "no" || text == "off" || text.empty()) return false;
  return std::nullopt;
}

std::optional<std::map<std::string, std::string>> LocalRemoteConfig::ParseDocument(const std::string& text, std::string& error,
                                                                                   std::vector<std::string>& skipped) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "the document is not JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "the document is not a JSON object of key to value";
    return std::nullopt;
  }
  std::map<std::string, std::string> values;
  // The number 1.50 is stored as "1.5". A null, list or object costs its own key, not the whole
  // document.
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) values[key] = value.get<std::string>();
    else if (value.is_boolean()) values[key] = value.get<bool>() ? "true" : "false";
    else if (value.is_number()) values[key] = value.dump();
    else skipped.push_back("value of \"" + key + "\" is not text; the key is left out");
  }
  return values;
}

}  // namespace QuorvaneSDKSlim::local
