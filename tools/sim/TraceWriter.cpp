#include "tools/sim/TraceWriter.h"

#include <cmath>

#include "engine/core/Time.h"

namespace sim {

TraceWriter::~TraceWriter() {
  std::string ignored;
  Finish(ignored);
}

bool TraceWriter::Finish(std::string& error) {
  if (!file_) return true;
  if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
  if (ownsFile_ && std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_) error = "the trace could not be written to " + path_ + " (disk full or file gone?)";
  return !failed_;
}

bool TraceWriter::Open(const std::string& path) {
  path_ = path == "-" ? "standard output" : path;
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
  // Texts that are not UTF-8 (from a damaged save, say) are written with replacement characters.
  const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) failed_ = true;
}

}  // namespace sim
