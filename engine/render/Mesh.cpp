/*
 * Stores vertex data and triangle indices and keeps them consistent with each other. Vertices come
 * first: the other setters check their input against the current vertex count. Refused input
 * leaves both data and version untouched, while accepted input raises the version. The largest
 * index is remembered so that a new vertex list can be checked without walking the triangles.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Mesh::Mesh(const Mesh& other)
    : std::enable_shared_from_this<Mesh>(),
      name_(other.name_),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      colors_(other.colors_),
      triangles_(other.triangles_),
      bounds_(other.bounds_),
      maxIndex_(other.maxIndex_) {}

// The version moves on from this mesh's own number, so a reader holding the old one notices the
// new contents.
Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name_ = other.name_;
  vertices_ = other.vertices_;
  normals_ = other.normals_;
  uv_ = other.uv_;
  colors_ = other.colors_;
  triangles_ = other.triangles_;
  bounds_ = other.bounds_;
  maxIndex_ = other.maxIndex_;
  Changed();
  return *this;
}

std::shared_ptr<Mesh> Mesh::Create(const std::string& name) { return std::make_shared<Mesh>(name); }

void Mesh::SetVertices(std::span<const Vector3> vertices) {
  // Compared before the assignment overwrites the old count. With an equal count normals stay as
  // they were, so moved vertices need RecalculateNormals afterwards.
  const bool countChanged = vertices.size() != vertices_.size();
  vertices_.assign(vertices.begin(), vertices.end());  // reuses the capacity already held
  if (countChanged) {
    normals_.clear();
    uv_.clear();
    colors_.clear();
  }
  // With a largest index of 3, shrinking to 3 vertices drops the triangles and growing to 6 keeps
  // them. Without triangles the index is -1 and the test can't pass.
  if (maxIndex_ >= int(vertices_.size())) {
    Log::Warning("Mesh '{}': {} vertices leave its triangles pointing past the end; triangles removed", name_,
                 vertices_.size());
    triangles_.clear();
    maxIndex_ = -1;
  }
  RecalculateBounds();
  Changed();
}

namespace {
template <class T>
bool AssignMatching(std::vector<T>& to, std::span<const T> from, size_t vertexCount, const std::string& mesh,
                    const char* what) {
  // An empty list is accepted for any vertex count and removes the attribute.
  if (from.size() != vertexCount && !from.empty()) {
    Log::Error("Mesh '{}': {} {} for {} vertices; the {} are not set", mesh, from.size(), what, vertexCount, what);
    return false;
  }
  to.assign(from.begin(), from.end());
  return true;
}
}  // namespace

bool Mesh::SetNormals(std::span<const Vector3> normals) {
  if (!AssignMatching(normals_, normals, vertices_.size(), name_, "normals")) return false;
  Changed();
  return true;
}

bool Mesh::SetUV(std::span<const Vector2> uv) {
  if (!AssignMatching(uv_, uv, vertices_.size(), name_, "texture coordinates")) return false;
  Changed();
  return true;
}

bool Mesh::SetColors(std::span<const Color> colors) {
  if (!AssignMatching(colors_, colors, vertices_.size(), name_, "colours")) return false;
  Changed();
  return true;
}

bool Mesh::SetTriangles(std::span<const int> triangles) {
  if (triangles.size() % 3 != 0) {
    Log::Error("Mesh '{}': {} triangle indices is not a multiple of three; the triangles are not set", name_,
               triangles.size());
    return false;
  }
  // The whole list is checked before anything is stored, so a bad index halfway leaves the old
  // triangles complete. An empty list passes and leaves -1.
  int maxIndex = -1;
  for (int i : triangles) {
    if (i < 0 || i >= int(vertices_.size())) {
      Log::Error("Mesh '{}': triangle index {} is outside the {} vertices; the triangles are not set", name_, i,
                 vertices_.size());
      return false;
    }
    maxIndex = std::max(maxIndex, i);
  }
  triangles_.assign(triangles.begin(), triangles.end());
  maxIndex_ = maxIndex;
  Changed();
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  // Reset with the triangles, or the next SetVertices could warn about indices that are gone.
  maxIndex_ = -1;
  bounds_ = AxisAlignedBox{};
  Changed();
}

void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vector3(0, 0, 0));
  // Corners (0, 0, 0), (0, 0, 1), (1, 0, 0) give the face (0, 1, 0): length 1 for an area of 0.5.
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // Unnormalised: the length is twice the area, so larger faces weigh more.
    const Vector3 face = glm::cross(vertices_[size_t(b)] - vertices_[size_t(a)], vertices_[size_t(c)] - vertices_[size_t(a)]);
    normals_[size_t(a)] += face;
    normals_[size_t(b)] += face;
    normals_[size_t(c)] += face;
  }
  for (Vector3& n : normals_) {
    const float length = glm::length(n);
    // Also covers vertices whose faces have no area or cancel out, where dividing would give no
    // usable direction.
    n = length > 1e-12f ? n / length : Vec3::up;
  }
  Changed();
}

// Leaves the version alone; SetVertices raises it after calling this.
void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = AxisAlignedBox{};
    return;
  }
  // Grown in a local box: the vertices and the member box are both floats, so growing the member
  // in place would store and reload it for every vertex.
  AxisAlignedBox box{vertices_[0], vertices_[0]};
  // The box starts at the first vertex because a default box would always include the origin: a
  // mesh spanning x 5..6 would get 0..6.
  for (const Vector3& v : vertices_) box.Encapsulate(v);
  bounds_ = box;
}

}  // namespace engine
