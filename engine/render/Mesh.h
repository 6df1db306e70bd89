#pragma once
// Triangle geometry: vertices with optional normals, texture coordinates and colours, and an index
// list of triangles. Meshes are built at run time too (the vision cones rebuild theirs every frame),
// so setting data reuses the storage already held instead of allocating again.
//
// Conventions: left-handed world; a triangle's front is the side from which its vertices run
// clockwise; normals point out of the front. Built-in shapes match the usual unit primitives:
// box 1 x 1 x 1, sphere of diameter 1, capsule and cylinder of diameter 1 and height 2 along +Y,
// plane 10 x 10 on XZ facing +Y, quad 1 x 1 on XY facing -Z; all centred on the origin.
//
// Rules of use:
//  - SetTriangles checks every index against the vertex count and the length against a multiple of
//    three; a bad list is refused with a logged error and the mesh keeps its old triangles.
//  - SetVertices with a different count drops normals, texture coordinates and colours of the old
//    count, and the triangles when they would point past the new vertices. Call Clear() first when
//    rebuilding a mesh from scratch.
//  - Normals, texture coordinates and colours must match the vertex count; others are refused.
//
// Assets: {"asset": "builtin/box"} (also sphere, capsule, cylinder, plane, quad) names a built-in
// shape; {"asset": "meshes/x.json"} loads {"type": "Mesh", "vertices": [[x, y, z]...],
// "triangles": [...]} with optional "normals", "uv" and "colors" (normals are computed when absent).
// Meshes made with std::make_shared (assets, Create) are kept alive by the filters that draw them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/AxisAlignedBox.h"

namespace engine {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Box = 3, Plane = 4, Quad = 5 };

class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  // A new empty mesh to be shared with a MeshFilter (MeshFilter::SetMesh).
  static std::shared_ptr<Mesh> Create(const std::string& name = "Mesh");
  // A fresh copy of a built-in shape.
  static Mesh CreatePrimitive(PrimitiveType type);
  // The one shared, read-only instance of a built-in shape (for renderers that just draw it).
  static Mesh* Builtin(PrimitiveType type);
  // "box", "sphere" ... as written in asset paths; false for an unknown name.
  static bool PrimitiveFromName(const std::string& name, PrimitiveType& out);

  const std::string& name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<int>& triangles() const { return triangles_; }
  int vertexCount() const { return int(vertices_.size()); }
  int triangleCount() const { return int(triangles_.size() / 3); }

  void SetVertices(std::span<const Vector3> vertices);
  bool SetNormals(std::span<const Vector3> normals);
  bool SetUV(std::span<const Vector2> uv);
  bool SetColors(std::span<const Color> colors);
  bool SetTriangles(std::span<const int> triangles);
  // Removes all data and keeps the storage for the next build.
  void Clear();

  // Smooth normals: each vertex gets the area-weighted mean of the faces that use it. Vertices that
  // belong to no triangle get (0, 1, 0). Shared vertices give smooth shading; split vertices flat.
  void RecalculateNormals();
  void RecalculateBounds();
  const AxisAlignedBox& bounds() const { return bounds_; }

  // Grows with every change, so the app can tell when to upload the mesh again.
  uint64_t Version() const { return version_; }

 private:
  void Changed() { ++version_; }

  std::string name_ = "Mesh";
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<int> triangles_;
  AxisAlignedBox bounds_;
  int maxIndex_ = -1;  // largest triangle index, to check vertex changes quickly
  uint64_t version_ = 1;
};

}  // namespace engine
