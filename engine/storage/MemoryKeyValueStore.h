#pragma once
// A store that lives only as long as the object: the default before the app opens its file,
// and the store of tests. Same behaviour as the file store, without the file.
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class MemoryKeyValueStore final : public KeyValueStore {
 public:
  int GetInt(std::string_view key, int defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool Commit() override { return true; }

  size_t size() const { return values_.size(); }

 private:
  using Value = std::variant<int, float, std::string>;
  template <class T> void Put(std::string_view key, T&& value);

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
