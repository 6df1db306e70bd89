/*
 * Tells a store whether a float may be written, turning away NaN alone; infinities pass.
 */
#include "engine/storage/KeyValueStore.h"

#include "engine/core/Log.h"

namespace engine {

bool KeyValueStore::AcceptsFloat(std::string_view key, float value) {
  if (!std::isnan(value)) return true;
  Log::Warning("prefs: refused to store NaN under \"{}\"; the key keeps its previous value", key);
  return false;
}

}  // namespace engine
