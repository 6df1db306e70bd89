#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
//  - SetSharedMesh(m): draw this mesh; one made with std::make_shared (Mesh::Create, assets) is kept
//    alive by the filter as long as it draws it, so copies of an object can share it safely;
//  - SetMesh(shared_ptr): the same for a mesh built at run time and held by the caller;
//  - mesh(): this filter's own editable copy, made from the shared mesh on the first call.
// Data: {"type": "MeshFilter", "mesh": {"asset": "builtin/box"}}.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  Mesh* sharedMesh() const { return current_; }
  void SetSharedMesh(Mesh* mesh);
  void SetMesh(std::shared_ptr<Mesh> mesh);
  // An own copy of the shared mesh (an empty mesh when there is none), made once; changes to it
  // reach this object alone.
  Mesh* mesh();

 private:
  Mesh* current_ = nullptr;
  std::shared_ptr<Mesh> hold_;  // keeps current_ alive when it is shared-owned
  bool ownCopy_ = false;        // current_ is the private copy made by mesh()
};

}  // namespace engine
