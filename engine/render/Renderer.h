#pragma once
// Base of everything drawn with a material (mesh and sprite renderers). While enabled and active a
// renderer is listed in the RenderWorld, which the app walks each frame.
//  - sharedMaterial() is the material drawn, usually an asset shared with other objects;
//  - material() gives this renderer its own copy on the first call (for colour changes that must not
//    reach the other objects) and returns that copy from then on;
//  - SetSharedMaterial() switches material and drops the own copy, if any. A material made with
//    std::make_shared (a copy taken from another renderer, say) is kept alive while it is used.
// Data: {"type": "MeshRenderer", "material": {"asset": "materials/x.json"}, "sortingOrder": 0}.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/AxisAlignedBox.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  ~Renderer() override;

  Material* sharedMaterial() const { return instance_ ? instance_.get() : shared_; }
  void SetSharedMaterial(Material* material);
  // This renderer's own copy of its material, made on the first call (an empty white material
  // when it has none). Later changes reach this object alone.
  Material* material();
  bool HasOwnMaterial() const { return instance_ != nullptr; }

  // Draw order among transparent surfaces and sprites: higher draws later (on top).
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // The drawn extent in world space (an empty box at the object's position when nothing is drawn).
  virtual AxisAlignedBox bounds() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  Material* shared_ = nullptr;
  std::shared_ptr<Material> hold_;      // keeps shared_ alive when it is shared-owned
  std::shared_ptr<Material> instance_;  // this renderer's own copy
  int sortingOrder_ = 0;
  int registryIndex_ = -1;  // position in RenderWorld's list while registered
};

}  // namespace engine
