#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
//  - SetSharedMesh(m): draw a mesh that lives elsewhere (an asset or a built-in shape);
//  - SetMesh(shared_ptr): draw a mesh built at run time; the filter keeps it alive too;
//  - mesh(): this filter's own editable copy, made from the shared mesh on the first call.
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
  std::shared_ptr<Mesh> owned_;  // set when current_ is a mesh this filter keeps alive
  bool ownCopy_ = false;         // owned_ is a private copy made by mesh()
};

}  // namespace engine
