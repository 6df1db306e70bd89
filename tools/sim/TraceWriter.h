#pragma once
// The run's trace: JSON lines, one record per event, with the frame, game time, real time,
// the event's name and its arguments.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace sim {

class TraceWriter {
 public:
  TraceWriter() = default;
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // "-" writes to standard output. Returns false when the file cannot be opened.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  void Record(const std::string& event, nlohmann::json args = nlohmann::json::array());
  int records() const { return records_; }
  // Flushes and closes the file; false (with `error` set) when any record could not be written.
  bool Finish(std::string& error);

 private:
  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  bool failed_ = false;
  std::string path_;
  int records_ = 0;
};

}  // namespace sim
