#pragma once
// Draws the mesh of the MeshFilter on the same object with its material (see Renderer).
#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  // The filter on the same object, or null.
  MeshFilter* meshFilter() const;
  // The mesh to draw this frame, or null.
  Mesh* DrawnMesh() const;
  AxisAlignedBox bounds() const override;

 private:
  mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
