#include "tools/sim/TraceWriter.h"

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
  nlohmann::json record = {{"frame", engine::Time::frameCount()},
                           {"time", engine::Time::time()},
                           {"realtime", engine::Time::realtimeSinceStartup()},
                           {"event", event},
                           {"args", std::move(args)}};
  const std::string line = record.dump() + "\n";
  std::fwrite(line.data(), 1, line.size(), file_);
}

}  // namespace sim
