/*
 * Keeps 32 layer names and a 32 by 32 collision matrix, one 32-bit row per layer, in a single
 * table built on first use. Names resolve to indices, and indices become bit positions in masks.
 * SetIgnoreCollision writes both layers' rows, so asking from either side gives the same answer.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine::Layers {

namespace {
struct Table {
  std::array<std::string, 32> names;
  std::array<uint32_t, 32> matrix;
  uint64_t matrixChanges = 0;
  Table() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    matrix.fill(0xFFFFFFFFu);
  }
};
Table& T() {
  static Table t;
  return t;
}
}  // namespace

void Define(int index, const std::string& name) {
  if (index >= 0 && index < 32) T().names[size_t(index)] = name;
}

int NameToLayer(const std::string& name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3 of the initial
  // table.
  if (name.empty()) return -1;
  // When two layers share a name, the lowest index wins.
  for (int i = 0; i < 32; ++i)
    if (T().names[size_t(i)] == name) return i;
  return -1;
}

std::string LayerToName(int layer) { return layer >= 0 && layer < 32 ? T().names[size_t(layer)] : std::string(); }

uint32_t GetMask(std::initializer_list<const char*> names) {
  uint32_t mask = 0;
  for (const char* n : names) {
    const int l = NameToLayer(n);
    // Unknown names add no bit. "Water" and "UI" give 1 << 4 | 1 << 5 = 0x30.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

bool GetCollision(int a, int b) { return (T().matrix[size_t(a)] >> b) & 1u; }

void SetIgnoreCollision(int a, int b, bool ignore) {
  // Counts calls, even those that leave the matrix as it was.
  ++T().matrixChanges;
  auto& m = T().matrix;
  if (ignore) {
    m[size_t(a)] &= ~(1u << b);
    m[size_t(b)] &= ~(1u << a);
  } else {
    m[size_t(a)] |= 1u << b;
    m[size_t(b)] |= 1u << a;
  }
}

uint32_t CollisionMask(int layer) { return T().matrix[size_t(layer)]; }

uint64_t CollisionSettingsChangeCount() { return T().matrixChanges; }

}  // namespace engine::Layers
