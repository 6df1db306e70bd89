#pragma once
// A set of layers as a bit mask (bit n = layer n). Data files write a mask as an integer or as a
// list of layer names: "m_ObstacleMask": ["Obstacle", "Default"]. Names are looked up when the
// file is loaded, so the layers must be defined first (PhysicsSettings::Apply).
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/Layers.h"
#include "engine/data/Reflection.h"

namespace engine {

struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(uint32_t bits) : value(bits) {}  // NOLINT: a mask reads as its bits
  constexpr operator uint32_t() const { return value; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }

  static uint32_t GetMask(std::initializer_list<const char*> names) { return Layers::GetMask(names); }
  static int NameToLayer(const std::string& name) { return Layers::NameToLayer(name); }
  static std::string LayerToName(int layer) { return Layers::LayerToName(layer); }
};

template <>
struct Codec<LayerMask> {
  static void Decode(const json& v, LayerMask& out, DecodeContext& ctx) {
    if (v.is_number_integer()) {
      const int64_t bits = v.get<int64_t>();
      if (bits < INT32_MIN || bits > UINT32_MAX) ctx.Fail("a layer mask is a 32-bit number");
      else out.value = uint32_t(bits);
      return;
    }
    if (!v.is_array()) {
      ctx.Fail(std::string("expected a layer mask (a number or a list of layer names), found ") + detail::JsonTypeName(v));
      return;
    }
    uint32_t bits = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      DecodeContext::Scope s(ctx, std::to_string(i));
      const int layer = v[i].is_string() ? Layers::NameToLayer(v[i].get<std::string>()) : -1;
      if (layer < 0) ctx.Fail("unknown layer " + detail::JsonExcerpt(v[i]));
      else bits |= 1u << layer;
    }
    out.value = bits;
  }
};

}  // namespace engine
