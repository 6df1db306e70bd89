#pragma once
// The settings store the game keeps its counters and switches in: string keys mapped to a
// 32-bit integer, a 32-bit float or a string.
//
// - A value has the kind it was last written with. Reading a key as another kind, or a key
//   that is missing, yields the caller's default.
// - Writes are visible to reads at once; Commit() makes them durable together (stores
//   without a file have nothing to do).
// - Main thread only.
#include <cmath>
#include <string>
#include <string_view>

namespace engine {

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "stored values are 32-bit");

enum class ValueKind : unsigned char { Int, Float, String };

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;

  virtual void SetInt(std::string_view key, int value) = 0;
  // NaN has no stored form (SQLite turns it into NULL): such a write is refused with a warning
  // and the key keeps its previous value, in every store alike.
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Makes every write so far durable, all or nothing. False when that failed; the writes are
  // then kept and tried again by the next commit.
  virtual bool Commit() = 0;

 protected:
  // Shared check of SetFloat; logs and returns false for NaN.
  static bool AcceptsFloat(std::string_view key, float value);
};

}  // namespace engine
