#pragma once
// What the fuzz targets share: a world to build into, and the project's assets folder (so that
// data naming our templates, materials and sprites reaches them).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"

namespace fuzz {

inline engine::AssetDatabase& Assets() {
  static engine::AssetDatabase& assets = [] () -> engine::AssetDatabase& {
    engine::Log::SetEnabled(false);  // millions of inputs: warnings are noise
    return engine::AssetDatabase::Default();
  }();
  return assets;
}

inline engine::Runtime& World() {
  static engine::Runtime runtime;
  return runtime;
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzz
