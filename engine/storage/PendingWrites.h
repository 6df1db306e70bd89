#pragma once
// The writes of the current frame, waiting for the commit. One entry per key (the last write
// wins), in the order the keys were first touched. Entries are reused from frame to frame:
// once the keys of a steady frame have been seen, buffering them allocates nothing.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class PendingWrites {
 public:
  enum class Op : unsigned char { Set, Delete };
  struct Entry {
    std::string key;
    size_t hash = 0;
    Op op = Op::Set;
    ValueKind kind = ValueKind::Int;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
  };

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void Delete(std::string_view key);
  // Forgets the entries so far and marks every stored row for deletion.
  void DeleteAll();

  // The pending entry of `key`, or null when the frame has not touched it.
  const Entry* Find(std::string_view key) const;
  // True when DeleteAll ran since the last commit: the commit empties the table first.
  bool deletesAll() const { return deleteAll_; }
  bool empty() const { return count_ == 0 && !deleteAll_; }
  std::span<const Entry> entries() const { return {entries_.data(), count_}; }

  // After a successful commit. Keeps every entry's buffers for the next frame.
  void Clear();

 private:
  Entry& EntryFor(std::string_view key);

  std::vector<Entry> entries_;  // [0, count_) are live; the rest are spare buffers
  size_t count_ = 0;
  bool deleteAll_ = false;
};

}  // namespace engine
