#pragma once
// Turns game and ad happenings into analytics events (see ManagersBase.h for what is built so
// far: these operations are the ones the game flow calls, and they send nothing yet).
#include <string>
#include <vector>

#include "services/Singleton.h"
#include "services/kv.h"

namespace QuorvaneSDKSlim {

class AnalyticsManager;

class AnalyticsManagerBase : public Singleton<AnalyticsManager> {
 public:
  virtual void LevelStarted() {}
  virtual void LevelCompleted() {}
  virtual void LevelFailed() {}
  virtual void LevelContinued() {}
  virtual void LogEvent(const std::string& i_EventCategory, const std::string& i_EventAction,
                        const std::string& i_EventLabel = "None", int64_t i_Value = 0,
                        const std::vector<kv>& i_FirebaseEventTypes = {}) {}

  void LogLevelProgress(const std::vector<kv>& i_Params) {}
};

class AnalyticsManager : public AnalyticsManagerBase {};

}  // namespace QuorvaneSDKSlim
