/*
 * Builds a set of local services from a configuration and installs it in one step, after the whole
 * set has been put together. InstallLocalServicesFrom adds the reading of a file in front of that.
 */
#include "services/local/LocalServices.h"

#include "services/local/LocalAdMediation.h"
#include "services/local/LocalAnalyticsServices.h"
#include "services/local/LocalRemoteConfig.h"

namespace QuorvaneSDKSlim::local {

void InstallLocalServices(const LocalServicesConfig& config) {
  OutsideServices services;
  // Remote configuration and ad mediation have no switch here and are built in any case.
  if (config.firebase.on) services.firebase = std::make_unique<LocalFirebaseAnalytics>(config.firebase);
  if (config.crashReporter) services.crashReporter = std::make_unique<LocalCrashReporter>();
  if (config.googleAnalytics.on) services.googleAnalytics = std::make_unique<LocalGoogleAnalytics>();
  if (config.facebook.on) services.facebook = std::make_unique<LocalFacebook>(config.facebook, config.facebookAppIds);
  services.remoteConfig = std::make_unique<LocalRemoteConfig>(config.remoteUrl, config.remoteThrottled, config.remoteTimeoutSeconds);
  // The mediation keeps its own copy of the configuration, so SetActsByItself does not alter the
  // caller's.
  services.adMediation = std::make_unique<LocalAdMediation>(config);
  services.crossPromotionVideoUrl = config.crossPromotionVideoUrl;
  OutsideServices::Install(std::move(services));
}

bool InstallLocalServicesFrom(const std::string& path, std::string& error) {
  if (path.empty()) {
    InstallLocalServices(LocalServicesConfig{});
    return true;
  }
  auto config = LocalServicesConfig::Load(path, error);
  // Leaving before the install keeps the services already in place.
  if (!config) return false;
  InstallLocalServices(*config);
  return true;
}

}  // namespace QuorvaneSDKSlim::local
