#pragma once
// What every local stand-in shares: each call into it and each notification it sends becomes a
// trace record "Outside.<Service>.<Call>" with its arguments (for the simulator's trace) and a
// JSON line in <data folder>/outside/<Service>.jsonl (so a run can be checked afterwards); and
// work it does "later" runs on the main thread after a delay in real time, never inside the call
// that asked for it, and never after the stand-in is gone.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace QuorvaneSDKSlim::local {

using TraceSink = std::function<void(const std::string& event, const nlohmann::json& args)>;
// The simulator sets this to its trace writer; empty: no trace.
void SetTraceSink(TraceSink sink);

class LocalRecorder {
 public:
  explicit LocalRecorder(std::string service);
  virtual ~LocalRecorder();
  LocalRecorder(const LocalRecorder&) = delete;
  LocalRecorder& operator=(const LocalRecorder&) = delete;

  const std::string& service() const { return service_; }

 protected:
  void Record(const std::string& call, nlohmann::json args = nlohmann::json::array());
  // Runs `work` after `seconds` of real time (0: the next frame).
  void Later(float seconds, std::function<void()> work);

 private:
  std::string service_;
  std::FILE* file_ = nullptr;
  bool triedFile_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace QuorvaneSDKSlim::local
