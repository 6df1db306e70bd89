#include "tools/sim/TraceWriter.h"

#include <cmath>

#include "engine/core/Time.h"

namespace sim {

TraceWriter::~TraceWriter() {
  if (file_) std::fflush(file_);
  if (ownsFile_) std::fclose(file_);
}

bool TraceWriter::Open(const std::string& path) {
  if (path == "-") {
    file_ = stdout;
    ownsFile_ = false;
    return true;
  }
  file_ = std::fopen(path.c_str(), "w");
  ownsFile_ = file_ != nullptr;
  return file_ != nullptr;
}

void TraceWriter::Record(const std::string& event, nlohmann::json args) {
  ++records_;
  if (!file_) return;
  // Fields in a fixed order, so traces read well and diff cleanly.
  // Clock readings are floats: rounded to the microsecond they print as written (1.5, not 1.5000001).
  auto micro = [](double seconds) { return std::round(seconds * 1e6) / 1e6; };
  nlohmann::ordered_json record = {{"frame", engine::Time::frameCount()},
                           {"time", micro(engine::Time::time())},
                           {"realtime", micro(engine::Time::realtimeSinceStartup())},
                           {"event", event},
                           {"args", std::move(args)}};
  const std::string line = record.dump() + "\n";
  std::fwrite(line.data(), 1, line.size(), file_);
}

}  // namespace sim
