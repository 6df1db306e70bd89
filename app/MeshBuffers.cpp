/*
 * Expands indexed triangles into a plain vertex stream and keeps it on the GPU until the mesh
 * changes or goes unused. Get finds or creates the entry, checks that it still belongs to the same
 * object and version, uploads if not, and stamps it with the frame number. Sweep compares those
 * stamps with its own frame argument, so both must use the same rising counter. Uploading and
 * freeing need the GL context that holds the buffers.
 */
#include "app/MeshBuffers.h"

#include "engine/render/Mesh.h"

namespace app {

namespace {
constexpr int kFloatsPerVertex = 12;  // position 3, uv 2, colour 4, normal 3

// Compares ownership, not addresses, which also works for expired pointers: a weak pointer keeps
// its control block alive, so a new owner cannot be mistaken for the old one.
bool SameOwner(const std::weak_ptr<const engine::Mesh>& a, const std::weak_ptr<const engine::Mesh>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

MeshBuffers::~MeshBuffers() {
  for (auto& [mesh, entry] : entries_) Free(entry);
}

void MeshBuffers::Free(Entry& entry) {
  glDeleteVertexArrays(1, &entry.gpu.vertexArray);
  glDeleteBuffers(1, &entry.gpu.vertexBuffer);
  entry.gpu = {};
}

const GpuMesh* MeshBuffers::Get(const engine::Mesh& mesh, uint64_t frame) {
  if (mesh.triangleCount() == 0) return nullptr;
  // Empty for a mesh no shared pointer owns; such a mesh is recognised by address and version
  // alone.
  std::weak_ptr<const engine::Mesh> owner = mesh.weak_from_this();
  const bool tracked = !owner.expired();
  auto [it, added] = entries_.try_emplace(&mesh);
  Entry& entry = it->second;
  // Another mesh now lives at this address: the cached data is not its own.
  const bool sameMesh = entry.ownerTracked ? (!entry.owner.expired() && SameOwner(entry.owner, owner)) : !tracked;
  if (added || !sameMesh || entry.version != mesh.Version()) {
    entry.owner = owner;
    entry.ownerTracked = tracked;
    Upload(mesh, entry);
  }
  entry.lastUsed = frame;
  // Map elements do not move when the map grows, so the pointer holds until Sweep erases the entry
  // or the map is destroyed.
  return &entry.gpu;
}

void MeshBuffers::Upload(const engine::Mesh& mesh, Entry& entry) {
  const auto& positions = mesh.vertices();
  const auto& uv = mesh.uv();
  const auto& colors = mesh.colors();
  const auto& triangles = mesh.triangles();
  const bool hasUv = uv.size() == positions.size();
  const bool hasColors = colors.size() == positions.size();
  // Twelve floats per index: two triangles have 6 indices and take 72 floats.
  scratch_.resize(triangles.size() * kFloatsPerVertex);
  float* out = scratch_.data();
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const engine::Vector3& a = positions[size_t(triangles[t])];
    const engine::Vector3& b = positions[size_t(triangles[t + 1])];
    const engine::Vector3& c = positions[size_t(triangles[t + 2])];
    engine::Vector3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // A triangle without area has no normal, and dividing by its length would give NaN, so it
    // faces up.
    normal = length > 1e-12f ? normal / length : engine::Vector3(0, 1, 0);
    for (size_t k = 0; k < 3; ++k) {
      const size_t i = size_t(triangles[t + k]);
      const engine::Vector2 tc = hasUv ? uv[i] : engine::Vector2(0, 0);
      const engine::Color col = hasColors ? colors[i] : engine::Color(1, 1, 1, 1);
      *out++ = positions[i].x; *out++ = positions[i].y; *out++ = positions[i].z;
      *out++ = tc.x; *out++ = tc.y;
      *out++ = col.x; *out++ = col.y; *out++ = col.z; *out++ = col.w;
      *out++ = normal.x; *out++ = normal.y; *out++ = normal.z;
    }
  }

  GpuMesh& gpu = entry.gpu;
  // The vertex array remembers the layout and its buffer, so this is set up once; the stride is 48
  // bytes, with offsets 0, 12, 20 and 36.
  if (!gpu.vertexArray) {
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
  } else {
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  }
  // Replaces the whole store, so the size may change between uploads while the layout stays valid.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(), GL_DYNAMIC_DRAW);
  glBindVertexArray(0);
  gpu.indexCount = GLsizei(triangles.size());
  entry.version = mesh.Version();
}

void MeshBuffers::Sweep(uint64_t frame, uint64_t unusedFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Unsigned arithmetic: a frame number below the stamp would wrap to a huge age and free the
    // entry at once.
    if (frame - it->second.lastUsed > unusedFrames) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace app
