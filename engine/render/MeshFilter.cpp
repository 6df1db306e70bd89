/*
 * Switches a filter between a mesh it shares and a private copy. current_ is the mesh to draw,
 * hold_ keeps it alive where it is shared-owned, and ownCopy_ tells mesh() whether a copy has
 * already been made.
 */
#include "engine/render/MeshFilter.h"

#include "engine/data/Reflection.h"

namespace engine {

void MeshFilter::SetSharedMesh(Mesh* mesh) {
  // Passing the filter its own copy does not return here: that copy then counts as shared, and the
  // next mesh() makes a new one.
  if (mesh == current_ && !ownCopy_) return;
  current_ = mesh;
  hold_ = mesh ? mesh->weak_from_this().lock() : nullptr;
  ownCopy_ = false;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
  current_ = mesh.get();
  hold_ = std::move(mesh);
  ownCopy_ = false;
}

Mesh* MeshFilter::mesh() {
  if (!ownCopy_) {
    hold_ = current_ ? std::make_shared<Mesh>(*current_) : std::make_shared<Mesh>();
    current_ = hold_.get();
    ownCopy_ = true;
  }
  return current_;
}

TIPTOE_COMPONENT(MeshFilter, Component) { type.Property("mesh", &MeshFilter::sharedMesh, &MeshFilter::SetSharedMesh); }

}  // namespace engine
