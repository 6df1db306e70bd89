/*
 * Wraps a key-value store so that changes show up in the trace. Reads and Commit go straight
 * through; a write or delete reaches the inner store first and is recorded after it returns.
 */
#pragma once
// Passes every call to the real store and records each write in the trace as
// "PrefsSet" [key, kind, value] (and "PrefsDelete" / "PrefsDeleteAll").
#include <memory>

#include "engine/storage/KeyValueStore.h"
#include "tools/sim/TraceWriter.h"

namespace sim {

class TracingKeyValueStore : public engine::KeyValueStore {
 public:
  // Takes over the inner store but only refers to the writer, which must outlive this object.
  TracingKeyValueStore(std::unique_ptr<engine::KeyValueStore> inner, TraceWriter& trace)
      : inner_(std::move(inner)), trace_(trace) {}

  int GetInt(std::string_view key, int defaultValue) override { return inner_->GetInt(key, defaultValue); }
  float GetFloat(std::string_view key, float defaultValue) override { return inner_->GetFloat(key, defaultValue); }
  std::string GetString(std::string_view key, std::string_view defaultValue) override {
    return inner_->GetString(key, defaultValue);
  }
  void SetInt(std::string_view key, int value) override {
    inner_->SetInt(key, value);
    // The braces build a JSON array: SetInt("Level", 3) is recorded as ["Level", "int", 3].
    trace_.Record("PrefsSet", {std::string(key), "int", value});
  }
  void SetFloat(std::string_view key, float value) override {
    inner_->SetFloat(key, value);
    // A NaN is stored like any other value but leaves no record; JSON has no number for it.
    if (!std::isnan(value)) trace_.Record("PrefsSet", {std::string(key), "float", value});
  }
  void SetString(std::string_view key, std::string_view value) override {
    inner_->SetString(key, value);
    trace_.Record("PrefsSet", {std::string(key), "string", std::string(value)});
  }
  bool HasKey(std::string_view key) override { return inner_->HasKey(key); }
  void DeleteKey(std::string_view key) override {
    inner_->DeleteKey(key);
    trace_.Record("PrefsDelete", {std::string(key)});
  }
  void DeleteAll() override {
    inner_->DeleteAll();
    // No arguments are given, so the record carries Record's default, an empty array.
    trace_.Record("PrefsDeleteAll");
  }
  bool Commit() override { return inner_->Commit(); }

 private:
  std::unique_ptr<engine::KeyValueStore> inner_;
  TraceWriter& trace_;
};

}  // namespace sim
