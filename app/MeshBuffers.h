#pragma once
// GPU copies of the engine's meshes: one vertex array per mesh, uploaded again whenever the mesh's
// version changes (vision cones rebuild theirs every frame) and dropped once a mesh has not been
// drawn for a while.
//  - A mesh is known by its address plus, for shared-owned meshes, its owner: a new mesh that
//    reuses a dead one's address is never drawn with the old data.
//  - Every triangle gets three vertices of its own carrying its face normal, so lighting is flat
//    per triangle whatever normals the mesh has (the low-poly look).
//  - Vertex layout: position (location 0), texture coordinate (1), colour (2), face normal (3);
//    missing texture coordinates read (0, 0) and missing colours white. Drawn with glDrawArrays.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Mesh;
}

namespace app {

struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;  // unused for meshes (drawn as plain triangle lists)
  GLsizei indexCount = 0;  // vertices to draw for meshes, indices for the streamed quads
};

class MeshBuffers {
 public:
  MeshBuffers() = default;
  ~MeshBuffers();
  MeshBuffers(const MeshBuffers&) = delete;
  MeshBuffers& operator=(const MeshBuffers&) = delete;

  // The buffers of `mesh`, uploaded first when needed; null when the mesh has no triangles.
  const GpuMesh* Get(const engine::Mesh& mesh, uint64_t frame);
  // Frees meshes not drawn in the last `unusedFrames` frames.
  void Sweep(uint64_t frame, uint64_t unusedFrames);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    GpuMesh gpu;
    uint64_t version = 0;
    std::weak_ptr<const engine::Mesh> owner;
    bool ownerTracked = false;
    uint64_t lastUsed = 0;
  };
  void Upload(const engine::Mesh& mesh, Entry& entry);
  static void Free(Entry& entry);

  std::unordered_map<const engine::Mesh*, Entry> entries_;
  std::vector<float> scratch_;  // interleaved triangle corners, reused between uploads
};

}  // namespace app
