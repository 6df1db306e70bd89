// The built-in shapes. Faces are wound by their outward direction, so every shape follows the
// clockwise-front rule of Mesh without hand-ordered index lists.
#include <array>
#include <cmath>
#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<int> triangles;

  int Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
    positions.push_back(p);
    normals.push_back(n);
    uv.push_back(t);
    return int(positions.size()) - 1;
  }
  // Adds the triangle so that its front faces `outward`; drops it when it has no area.
  void Triangle(int a, int b, int c, const Vector3& outward) {
    const Vector3 face = glm::cross(positions[size_t(b)] - positions[size_t(a)], positions[size_t(c)] - positions[size_t(a)]);
    if (glm::dot(face, face) < 1e-14f) return;
    if (glm::dot(face, outward) < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }
  void Quad(int a, int b, int c, int d, const Vector3& outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }
  // A flat square face of side `size` centred at `center`, with `up` as its texture's v axis.
  void Face(const Vector3& center, const Vector3& normal, const Vector3& up, float size) {
    const Vector3 right = glm::cross(normal, up);  // to the right as seen from the front
    const float h = size * 0.5f;
    const int bl = Vertex(center - right * h - up * h, normal, {0, 0});
    const int tl = Vertex(center - right * h + up * h, normal, {0, 1});
    const int tr = Vertex(center + right * h + up * h, normal, {1, 1});
    const int br = Vertex(center + right * h - up * h, normal, {1, 0});
    Quad(bl, tl, tr, br, normal);
  }
  Mesh Build(const char* name) {
    Mesh m(name);
    m.SetVertices(positions);
    m.SetNormals(normals);
    m.SetUV(uv);
    m.SetTriangles(triangles);
    return m;
  }
};

Vector3 SphereDirection(float polar, float azimuth) {
  return {std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth)};
}

// A surface of revolution about +Y made of rows of (polar angle, height offset) on a radius-0.5
// sphere: the sphere itself, or the capsule with its equator row split into two.
void Revolve(Builder& b, const std::vector<std::pair<float, float>>& rows, int segments) {
  const int first = int(b.positions.size());
  const int columns = segments + 1;  // the seam column is doubled for the texture
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int s = 0; s <= segments; ++s) {
      const float azimuth = 2 * kPi * float(s) / float(segments);
      const Vector3 n = SphereDirection(rows[r].first, azimuth);
      const float v = 1.0f - float(r) / float(rows.size() - 1);
      b.Vertex(n * 0.5f + Vector3(0, rows[r].second, 0), n, {float(s) / float(segments), v});
    }
  }
  for (size_t r = 0; r + 1 < rows.size(); ++r)
    for (int s = 0; s < segments; ++s) {
      const int a = first + int(r) * columns + s, c = a + columns;
      const Vector3 outward = b.normals[size_t(a)] + b.normals[size_t(a + 1)] + b.normals[size_t(c)] + b.normals[size_t(c + 1)];
      b.Quad(a, a + 1, c + 1, c, outward);
    }
}

Mesh MakeSphere() {
  Builder b;
  const int rings = 16;
  std::vector<std::pair<float, float>> rows;
  for (int r = 0; r <= rings; ++r) rows.emplace_back(kPi * float(r) / float(rings), 0.0f);
  Revolve(b, rows, 24);
  return b.Build("Sphere");
}

Mesh MakeCapsule() {
  Builder b;
  const int rings = 16;  // even: the equator row exists and is split into the two cap edges
  std::vector<std::pair<float, float>> rows;
  for (int r = 0; r <= rings / 2; ++r) rows.emplace_back(kPi * float(r) / float(rings), 0.5f);
  for (int r = rings / 2; r <= rings; ++r) rows.emplace_back(kPi * float(r) / float(rings), -0.5f);
  Revolve(b, rows, 24);
  return b.Build("Capsule");
}

Mesh MakeCylinder() {
  Builder b;
  const int segments = 24;
  const int side = int(b.positions.size());
  for (int s = 0; s <= segments; ++s) {
    const float azimuth = 2 * kPi * float(s) / float(segments);
    const Vector3 n = SphereDirection(kPi / 2, azimuth);
    const float u = float(s) / float(segments);
    b.Vertex(n * 0.5f + Vector3(0, 1, 0), n, {u, 1});
    b.Vertex(n * 0.5f + Vector3(0, -1, 0), n, {u, 0});
  }
  for (int s = 0; s < segments; ++s) {
    const int top = side + 2 * s, bottom = top + 1;
    b.Quad(top, top + 2, bottom + 2, bottom, b.normals[size_t(top)] + b.normals[size_t(top + 2)]);
  }
  for (float y : {1.0f, -1.0f}) {
    const Vector3 n(0, y, 0);
    const int center = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      const float azimuth = 2 * kPi * float(s) / float(segments);
      const Vector3 d = SphereDirection(kPi / 2, azimuth);
      b.Vertex(d * 0.5f + Vector3(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
    }
    for (int s = 0; s < segments; ++s) b.Triangle(center, center + 1 + s, center + 2 + s, n);
  }
  return b.Build("Cylinder");
}

Mesh MakeBox() {
  Builder b;
  b.Face({0, 0, -0.5f}, Vec3::back, Vec3::up, 1);
  b.Face({0, 0, 0.5f}, Vec3::forward, Vec3::up, 1);
  b.Face({-0.5f, 0, 0}, Vec3::left, Vec3::up, 1);
  b.Face({0.5f, 0, 0}, Vec3::right, Vec3::up, 1);
  b.Face({0, 0.5f, 0}, Vec3::up, Vec3::forward, 1);
  b.Face({0, -0.5f, 0}, Vec3::down, Vec3::back, 1);
  return b.Build("Box");
}

Mesh MakePlane() {
  Builder b;
  const int cells = 10;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float u = float(i) / float(cells), v = float(j) / float(cells);
      b.Vertex({-5 + 10 * u, 0, -5 + 10 * v}, Vec3::up, {u, v});
    }
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const int bl = j * (cells + 1) + i, tl = bl + cells + 1;
      b.Quad(bl, tl, tl + 1, bl + 1, Vec3::up);
    }
  return b.Build("Plane");
}

Mesh MakeQuad() {
  Builder b;
  b.Face({0, 0, 0}, Vec3::back, Vec3::up, 1);
  return b.Build("Quad");
}

}  // namespace

Mesh Mesh::CreatePrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere: return MakeSphere();
    case PrimitiveType::Capsule: return MakeCapsule();
    case PrimitiveType::Cylinder: return MakeCylinder();
    case PrimitiveType::Box: return MakeBox();
    case PrimitiveType::Plane: return MakePlane();
    case PrimitiveType::Quad: return MakeQuad();
  }
  return Mesh();
}

// Shared-owned, so filters that draw one keep it alive like any other mesh.
Mesh* Mesh::Builtin(PrimitiveType type) {
  static std::array<std::shared_ptr<Mesh>, 6> shapes;
  auto& slot = shapes[size_t(type)];
  if (!slot) slot = std::make_shared<Mesh>(Mesh::CreatePrimitive(type));
  return slot.get();
}

bool Mesh::PrimitiveFromName(const std::string& name, PrimitiveType& out) {
  static const std::pair<const char*, PrimitiveType> names[] = {
      {"sphere", PrimitiveType::Sphere}, {"capsule", PrimitiveType::Capsule}, {"cylinder", PrimitiveType::Cylinder},
      {"box", PrimitiveType::Box},       {"plane", PrimitiveType::Plane},     {"quad", PrimitiveType::Quad}};
  for (auto& [n, t] : names)
    if (name == n) {
      out = t;
      return true;
    }
  return false;
}

}  // namespace engine
