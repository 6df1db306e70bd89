/*
 * Keeps settings in a map of variants, where the type a variant holds is the value's kind. Getters
 * look the key up and ask for one type; setters overwrite the entry through Put, except that
 * SetString first tries to reuse an existing string.
 */
#include "engine/storage/MemoryKeyValueStore.h"

namespace engine {

int MemoryKeyValueStore::GetInt(std::string_view key, int defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // get_if yields null when the key holds another kind, which leads to the default: a stored float
  // 2.0 isn't converted to an int.
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float MemoryKeyValueStore::GetFloat(std::string_view key, float defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string MemoryKeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

// Builds a std::string key only for a new entry; assigning to an existing variant also switches
// its kind when T differs.
template <class T> void MemoryKeyValueStore::Put(std::string_view key, T&& value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), Value(std::forward<T>(value)));
  else
    it->second = std::forward<T>(value);
}

void MemoryKeyValueStore::SetInt(std::string_view key, int value) { Put(key, value); }

void MemoryKeyValueStore::SetFloat(std::string_view key, float value) {
  if (AcceptsFloat(key, value)) Put(key, value);
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (auto* s = std::get_if<std::string>(&it->second)) {
      s->assign(value);  // keeps the string's buffer
      return;
    }
  }
  Put(key, std::string(value));
}

bool MemoryKeyValueStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // A missing key is left alone, since erasing end() is undefined.
  if (it != values_.end()) values_.erase(it);
}

void MemoryKeyValueStore::DeleteAll() { values_.clear(); }

}  // namespace engine
