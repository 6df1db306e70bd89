/*
 * Finds the mesh to draw through the MeshFilter on the same object and works out its box in the
 * world. The filter is looked up once and remembered, while its mesh is asked for anew on each
 * call, so a changed mesh shows at once.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"

namespace engine {

MeshFilter* MeshRenderer::meshFilter() const {
  MeshFilter* f = filter_.Get();
  // A failed lookup is not remembered as final, so a filter added later is still found.
  if (!f && gameObject()) {
    f = gameObject()->GetComponent<MeshFilter>();
    filter_ = f;
  }
  return f;
}

Mesh* MeshRenderer::DrawnMesh() const {
  MeshFilter* f = meshFilter();
  return f ? f->sharedMesh() : nullptr;
}

AxisAlignedBox MeshRenderer::bounds() const {
  const Transform* t = transform();
  const Mesh* mesh = DrawnMesh();
  // With nothing to draw the box shrinks to a point at the object's position.
  if (!mesh || mesh->vertexCount() == 0) {
    const Vector3 p = t->position();
    return {p, p};
  }
  // The eight corners of the local box, carried into the world.
  const AxisAlignedBox& local = mesh->bounds();
  const Matrix4& m = t->localToWorldMatrix();
  AxisAlignedBox world;
  // The bits of i choose the corner: 5 is binary 101, so max.x, min.y, max.z. All eight are needed
  // because a rotation can make any of them the outermost.
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                         (i & 4) ? local.max.z : local.min.z);
    const Vector3 w = Vector3(m * Vector4(corner, 1.0f));
    // The first corner starts the box; growing it from its default values could pull in a point
    // that is not part of the mesh.
    if (i == 0) world.min = world.max = w;
    else world.Encapsulate(w);
  }
  return world;
}

TIPTOE_COMPONENT(MeshRenderer, Renderer) {}

}  // namespace engine
