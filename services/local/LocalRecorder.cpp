/*
 * Sends each record to a process-wide trace sink and to a file per service, and schedules delayed
 * work for the services built on it. The file is opened by the first Record, not by the
 * constructor. Later holds alive_ weakly, so the token expires with the recorder and cancels what
 * is still waiting.
 */
#include "services/local/LocalRecorder.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tween.h"

namespace QuorvaneSDKSlim::local {

namespace {
TraceSink& Sink() {
  static TraceSink sink;
  return sink;
}
}  // namespace

void SetTraceSink(TraceSink sink) { Sink() = std::move(sink); }

LocalRecorder::LocalRecorder(std::string service) : service_(std::move(service)) {}

LocalRecorder::~LocalRecorder() {
  if (file_) std::fclose(file_);
}

void LocalRecorder::Record(const std::string& call, nlohmann::json args) {
  const std::string event = "Outside." + service_ + "." + call;
  if (Sink()) Sink()(event, args);
  if (!triedFile_) {
    // Set before the attempt, so a failed open is warned about once and not retried.
    triedFile_ = true;
    const std::string& data = engine::Application::persistentDataPath();
    if (!data.empty()) {
      std::error_code ec;
      const std::filesystem::path folder = std::filesystem::path(data) / "outside";
      std::filesystem::create_directories(folder, ec);
      file_ = std::fopen((folder / (service_ + ".jsonl")).c_str(), "a");
      if (!file_) engine::Log::Warning("{}: cannot write what it receives under {}", service_, folder.string());
    }
  }
  if (!file_) return;
  const nlohmann::json line{{"time", engine::Time::realtimeSinceStartup()}, {"call", call}, {"args", std::move(args)}};
  // Invalid UTF-8 is replaced, because dump would throw on it by default.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::fwrite(text.data(), 1, text.size(), file_);
  // Flushed per line, so that records already written outlive a crash of the program.
  std::fflush(file_);
}

void LocalRecorder::Later(float seconds, std::function<void()> work) {
  std::weak_ptr<int> alive = alive_;
  engine::Tween::DelayedCall(seconds, [alive, work = std::move(work)] {
    // The work may use the service that asked for it, which is gone once the token has expired.
    if (!alive.expired()) work();
  }).SetUpdate(true);
}

}  // namespace QuorvaneSDKSlim::local
