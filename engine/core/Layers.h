#pragma once
// Named layers (0..31), layer masks and the layer collision matrix.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

namespace Layers {
// Defines or renames a layer. Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI" exist from the start.
void Define(int index, const std::string& name);
int NameToLayer(const std::string& name);  // -1 when unknown
std::string LayerToName(int layer);
uint32_t GetMask(std::initializer_list<const char*> names);
// Whether bodies on layers a and b interact (both directions are kept equal).
bool GetCollision(int a, int b);
void SetIgnoreCollision(int a, int b, bool ignore);
uint32_t CollisionMask(int layer);  // layers that `layer` interacts with
// Grows with every SetIgnoreCollision: while it stands still, the matrix has not changed.
uint64_t CollisionSettingsChangeCount();
}  // namespace Layers

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

}  // namespace engine
