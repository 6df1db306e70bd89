#pragma once
// Local stand-ins of the analytics services and the crash reporter: each writes what it
// receives (events, parameters with their types, user properties) as JSON lines and reports
// readiness after a configured delay.
#include "services/OutsideServices.h"
#include "services/local/LocalRecorder.h"
#include "services/local/LocalServicesConfig.h"

namespace QuorvaneSDKSlim::local {

// Parameters as a JSON list of [name, value] pairs, keeping their order and types.
nlohmann::json ToJson(const OutsideValues& values);

class LocalFirebaseAnalytics final : public FirebaseAnalyticsService, LocalRecorder {
 public:
  explicit LocalFirebaseAnalytics(LocalServicesConfig::Analytics config) : LocalRecorder("Firebase"), config_(std::move(config)) {}
  void CheckAndFixDependencies(std::function<void(const std::string&)> done) override;
  void LogEvent(const std::string& name, const OutsideValues& parameters) override;
  void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

 private:
  LocalServicesConfig::Analytics config_;
};

class LocalCrashReporter final : public CrashReporterService, LocalRecorder {
 public:
  LocalCrashReporter() : LocalRecorder("CrashReporter") {}
  void SetUserId(const std::string& id) override { Record("SetUserId", {id}); }
};

class LocalGoogleAnalytics final : public GoogleAnalyticsTracker, LocalRecorder {
 public:
  LocalGoogleAnalytics() : LocalRecorder("GoogleAnalytics") {}
  void LogEvent(const std::string& category, const std::string& action, const std::string& label, int64_t value) override {
    Record("LogEvent", {category, action, label, value});
  }
};

class LocalFacebook final : public FacebookService, LocalRecorder {
 public:
  LocalFacebook(LocalServicesConfig::Analytics config, std::vector<std::string> appIds)
      : LocalRecorder("Facebook"), config_(std::move(config)), appIds_(std::move(appIds)) {}
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> done) override;
  void ActivateApp() override { Record("ActivateApp"); }
  void LogAppEvent(const std::string& name, const OutsideValues& parameters) override;
  const std::vector<std::string>& AppIds() const override { return appIds_; }

 private:
  LocalServicesConfig::Analytics config_;
  std::vector<std::string> appIds_;
  bool initialized_ = false;
};

}  // namespace QuorvaneSDKSlim::local
