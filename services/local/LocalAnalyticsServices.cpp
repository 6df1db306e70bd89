/*
 * Turns analytics calls into records, and answers the two calls that take a callback through
 * Later, once readyAfter has passed.
 */
#include "services/local/LocalAnalyticsServices.h"

namespace QuorvaneSDKSlim::local {

// Visits each value with its real type, so a number stays a number: an entry "level" of 3 becomes
// ["level", 3].
nlohmann::json ToJson(const OutsideValues& values) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& [name, value] : values.entries())
    std::visit([&, name = name](const auto& v) { list.push_back({name, v}); }, value);
  return list;
}

void LocalFirebaseAnalytics::CheckAndFixDependencies(std::function<void(const std::string&)> done) {
  Record("CheckAndFixDependencies");
  Later(config_.readyAfter, [this, done = std::move(done)] {
    Record("OnDependencyStatus", {config_.status});
    if (done) done(config_.status);
  });
}

void LocalFirebaseAnalytics::LogEvent(const std::string& name, const OutsideValues& parameters) {
  Record("LogEvent", {name, ToJson(parameters)});
}

void LocalFirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) {
  // The explicit arrays matter: the JSON library reads a braced list of pairs that start with a
  // string as an object, which would not match the list ToJson gives.
  Record("LogEvent", {name, nlohmann::json::array({nlohmann::json::array({parameterName, value})})});
}

void LocalFirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  Record("SetUserProperty", {name, value});
}

void LocalFacebook::Init(std::function<void()> done) {
  Record("Init");
  Later(config_.readyAfter, [this, done = std::move(done)] {
    // Set before done runs, so the callback already sees IsInitialized() as true.
    initialized_ = true;
    Record("OnInitComplete");
    if (done) done();
  });
}

void LocalFacebook::LogAppEvent(const std::string& name, const OutsideValues& parameters) {
  Record("LogAppEvent", {name, nullptr, ToJson(parameters)});
}

}  // namespace QuorvaneSDKSlim::local
