#include "engine/storage/PendingWrites.h"

#include <functional>

namespace engine {

namespace {
size_t HashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }
}  // namespace

const PendingWrites::Entry* PendingWrites::Find(std::string_view key) const {
  const size_t hash = HashOf(key);
  for (size_t i = 0; i < count_; ++i) {
    const Entry& e = entries_[i];
    if (e.hash == hash && e.key == key) return &e;
  }
  return nullptr;
}

PendingWrites::Entry& PendingWrites::EntryFor(std::string_view key) {
  if (const Entry* found = Find(key)) return const_cast<Entry&>(*found);
  if (count_ == entries_.size()) entries_.emplace_back();
  Entry& e = entries_[count_++];
  e.key.assign(key);
  e.hash = HashOf(key);
  return e;
}

void PendingWrites::SetInt(std::string_view key, int value) {
  Entry& e = EntryFor(key);
  e.op = Op::Set;
  e.kind = ValueKind::Int;
  e.intValue = value;
}

void PendingWrites::SetFloat(std::string_view key, float value) {
  Entry& e = EntryFor(key);
  e.op = Op::Set;
  e.kind = ValueKind::Float;
  e.floatValue = value;
}

void PendingWrites::SetString(std::string_view key, std::string_view value) {
  Entry& e = EntryFor(key);
  e.op = Op::Set;
  e.kind = ValueKind::String;
  e.stringValue.assign(value);
}

void PendingWrites::Delete(std::string_view key) {
  // After a DeleteAll the row is gone already, but the entry still has to hide any value
  // written earlier this frame: keeping it as a Delete does both.
  EntryFor(key).op = Op::Delete;
}

void PendingWrites::DeleteAll() {
  count_ = 0;
  deleteAll_ = true;
}

void PendingWrites::Clear() {
  count_ = 0;
  deleteAll_ = false;
}

}  // namespace engine
