/*
 * Checks mesh geometry, mesh storage and mesh loading. The built-in shapes are run through one
 * parameterised test of size, winding, normals and volume; hand-made meshes then test the normal
 * calculation, the refusal of bad input and the reuse of buffers. The filter tests follow
 * ownership of a mesh when it is copied or replaced. The asset tests load files from a temporary
 * folder, compare two ways of reading the same mesh and check the error given for broken files.
 * Facing follows from vertex order throughout: the cross product of a triangle's first two edges
 * points to its front.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "tests/render/TempAssets.h"

using namespace engine;

namespace {
constexpr float kPi = 3.14159265f;

// Volume enclosed by a closed mesh, positive when every face points outwards.
float SignedVolume(const Mesh& m) {
  // Each triangle forms a tetrahedron with the origin, whose signed volume is a triple product
  // over 6. Parts outside the shape cancel out if the mesh is closed, so the position of the
  // origin does not matter. The sum is kept in double to limit rounding.
  double v = 0;
  const auto& p = m.vertices();
  const auto& t = m.triangles();
  for (size_t i = 0; i < t.size(); i += 3)
    v += glm::dot(p[size_t(t[i])], glm::cross(p[size_t(t[i + 1])], p[size_t(t[i + 2])]));
  return float(v / 6);
}

struct Shape {
  PrimitiveType type;
  const char* name;
  Vector3 min, max;
  float volume;  // 0 for open shapes; tessellated solids fall a little short of the true value
};
}  // namespace

class BuiltinShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(BuiltinShapes, HaveTheirSizeAndOutwardFacingTrianglesThatAgreeWithTheirNormals) {
  const Shape& s = GetParam();
  const Mesh& m = *Mesh::Builtin(s.type);
  ASSERT_GT(m.triangleCount(), 0);
  EXPECT_EQ(m.normals().size(), m.vertices().size());
  EXPECT_EQ(m.uv().size(), m.vertices().size());
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(m.bounds().min[a], s.min[a], 1e-5) << s.name << " axis " << a;
    EXPECT_NEAR(m.bounds().max[a], s.max[a], 1e-5) << s.name << " axis " << a;
  }
  const auto& p = m.vertices();
  const auto& n = m.normals();
  const auto& t = m.triangles();
  for (size_t i = 0; i < t.size(); i += 3) {
    // The face direction comes from the vertex order and the stored normals from the mesh data. A
    // positive dot product at all three corners means that the two agree; a flipped or zero-area
    // triangle fails.
    const Vector3 face = glm::cross(p[size_t(t[i + 1])] - p[size_t(t[i])], p[size_t(t[i + 2])] - p[size_t(t[i])]);
    for (int k = 0; k < 3; ++k)
      ASSERT_GT(glm::dot(face, n[size_t(t[i + k])]), 0) << s.name << " triangle " << i / 3 << " faces inwards";
  }
  for (const Vector3& normal : n) ASSERT_NEAR(glm::length(normal), 1.0f, 1e-5);
  // Flat triangles cut inside a curved surface, so a solid may lose up to 5 percent of its true
  // volume. The upper limit leaves room for rounding alone. Open shapes enclose nothing and are
  // skipped.
  if (s.volume > 0) {
    EXPECT_GT(SignedVolume(m), s.volume * 0.95f) << s.name;
    EXPECT_LE(SignedVolume(m), s.volume * 1.0001f) << s.name;
  }
}

// The volumes follow from a radius of 0.5. The sphere is 4/3 * pi * 0.125 = pi / 6. The capsule is
// a cylinder of height 1, pi / 4, plus the two half spheres, pi / 6. The cylinder is 2 high, which
// gives pi / 2. The lambda turns the name into part of the test name, so names must be unique and
// without spaces.
INSTANTIATE_TEST_SUITE_P(
    Mesh, BuiltinShapes,
    ::testing::Values(Shape{PrimitiveType::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f},
                      Shape{PrimitiveType::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kPi / 6},
                      Shape{PrimitiveType::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi / 4 + kPi / 6},
                      Shape{PrimitiveType::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi / 2},
                      Shape{PrimitiveType::Plane, "plane", {-5, 0, -5}, {5, 0, 5}, 0},
                      Shape{PrimitiveType::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, TheFlatShapesFaceUpAndTowardsTheDefaultView) {
  EXPECT_EQ(Mesh::Builtin(PrimitiveType::Plane)->normals()[0], Vec3::up);
  EXPECT_EQ(Mesh::Builtin(PrimitiveType::Quad)->normals()[0], Vec3::back) << "seen by a camera looking along +Z";
}

TEST(Mesh, RecalculatedNormalsOfSplitFacesAreTheFaceNormals) {
  // CreatePrimitive returns a separate mesh, so recalculating here does not touch the shared
  // built-in box. Faces of the box do not share vertices, which is why averaging must give back
  // the authored normals.
  Mesh box = Mesh::CreatePrimitive(PrimitiveType::Box);
  const std::vector<Vector3> authored = box.normals();
  box.RecalculateNormals();
  for (size_t i = 0; i < authored.size(); ++i) EXPECT_NEAR(glm::distance(box.normals()[i], authored[i]), 0, 1e-5) << i;
}

TEST(Mesh, AFloorFanBuiltLikeAVisionConeFacesUp) {
  // Origin, then points from the left edge of the cone to the right (rising yaw), fanned.
  Mesh cone("View Mesh");
  std::vector<Vector3> v{{0, 0, 0}};
  for (int i = 0; i <= 8; ++i) {
    // Yaw 0 points along +Z, hence sine for x and cosine for z. The nine steps run from -45
    // through 0 at i = 4 to 45 degrees, in steps of 11.25.
    const float yaw = glm::radians(-45.0f + 90.0f * float(i) / 8);
    v.emplace_back(std::sin(yaw) * 5, 0, std::cos(yaw) * 5);
  }
  std::vector<int> fan;
  // With the origin there are 10 vertices, so k runs from 0 to 7 and the last triangle is 0, 8, 9.
  // Going from left to right is what makes the fan face up; the reverse order would face down.
  for (int k = 0; k + 2 < int(v.size()); ++k) fan.insert(fan.end(), {0, k + 1, k + 2});
  cone.SetVertices(v);
  ASSERT_TRUE(cone.SetTriangles(fan));
  cone.RecalculateNormals();
  for (const Vector3& n : cone.normals()) EXPECT_NEAR(glm::distance(n, Vec3::up), 0, 1e-5);
}

TEST(Mesh, SharedVerticesGetTheAreaWeightedMeanOfTheirFaces) {
  // Two faces along an edge, one twice the other's area, at right angles.
  Mesh m;
  m.SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, -2, 0}});
  // The first face has area 0.5 and points up, the second has area 1 and points along -X. Vertex 0
  // belongs to both, so its normal is (-1, 0.5, 0) scaled to length 1, about (-0.894, 0.447, 0).
  // Vertex 2 belongs to the first face alone and stays straight up.
  ASSERT_TRUE(m.SetTriangles(std::vector<int>{0, 1, 2, 0, 3, 1}));
  m.RecalculateNormals();
  const Vector3 up = glm::normalize(glm::cross(Vector3(0, 0, 1), Vector3(1, 0, 0)));
  const Vector3 side = glm::normalize(glm::cross(Vector3(0, -2, 0), Vector3(0, 0, 1)));
  EXPECT_NEAR(glm::distance(m.normals()[0], glm::normalize(up * 0.5f + side * 1.0f)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(m.normals()[2], up), 0, 1e-5);
  EXPECT_EQ(m.normals().size(), 4u);
}

TEST(Mesh, RefusesBadTrianglesAndKeepsTheOldOnes) {
  // Logging is switched off while bad input is fed in. The switch is static and outlives this
  // mesh, so it is turned on again at the end.
  Log::SetEnabled(false);
  Mesh m;
  m.SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  ASSERT_TRUE(m.SetTriangles(std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(m.SetTriangles(std::vector<int>{0, 1, 3})) << "index past the vertices";
  EXPECT_FALSE(m.SetTriangles(std::vector<int>{0, 1})) << "not a whole triangle";
  EXPECT_FALSE(m.SetTriangles(std::vector<int>{0, -1, 2}));
  EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(m.SetNormals(std::vector<Vector3>{{0, 0, 1}})) << "one normal for three vertices";
  // With two vertices left, index 2 of the stored triangle points at nothing, so the setter has to
  // drop the triangles itself.
  m.SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 1, 0}});
  EXPECT_TRUE(m.triangles().empty()) << "triangles that point past fewer vertices are dropped";
  Log::SetEnabled(true);
}

TEST(Mesh, RebuildingAfterClearReusesItsStorage) {
  Mesh m;
  std::vector<Vector3> v(200, Vector3(1, 2, 3));
  // Indices of zero are valid and enough here, as the test looks at storage and not at shape.
  std::vector<int> t(600, 0);
  m.SetVertices(v);
  m.SetTriangles(t);
  const Vector3* vertices = m.vertices().data();
  const int* triangles = m.triangles().data();
  const uint64_t version = m.Version();
  // The rebuilt mesh is smaller than the first, 150 vertices and 300 indices against 200 and 600,
  // so it fits the buffers already there. Equal data pointers afterwards show that Clear kept
  // them. This matters for a mesh rebuilt every frame.
  for (int frame = 0; frame < 3; ++frame) {
    m.Clear();
    m.SetVertices(std::span<const Vector3>(v.data(), 150));
    m.SetTriangles(std::span<const int>(t.data(), 300));
    m.RecalculateNormals();
  }
  EXPECT_EQ(m.vertices().data(), vertices);
  EXPECT_EQ(m.triangles().data(), triangles);
  EXPECT_GT(m.Version(), version) << "the app sees that it must upload it again";
}

TEST(MeshFilter, AnOwnCopyLeavesTheBuiltinShapeAlone) {
  MeshFilter filter;
  filter.SetSharedMesh(Mesh::Builtin(PrimitiveType::Quad));
  Mesh* own = filter.mesh();
  EXPECT_NE(own, Mesh::Builtin(PrimitiveType::Quad));
  std::vector<Vector2> uv = own->uv();
  for (Vector2& c : uv) c *= 2.0f;
  own->SetUV(uv);
  EXPECT_EQ(filter.mesh(), own);
  EXPECT_EQ(filter.sharedMesh(), own);
  // The third corner would read (2, 2) here if the filter's copy shared its data with the built-in
  // quad.
  EXPECT_EQ(Mesh::Builtin(PrimitiveType::Quad)->uv()[2], Vector2(1, 1));
}

TEST(MeshFilter, KeepsAMeshBuiltAtRunTimeAliveWhileItDrawsIt) {
  MeshFilter filter;
  std::weak_ptr<Mesh> tracked;
  {
    // The inner block ends the life of this pointer, which leaves the filter as the sole owner of
    // the mesh.
    std::shared_ptr<Mesh> view = Mesh::Create("View Mesh");
    tracked = view;
    filter.SetMesh(view);
  }
  ASSERT_FALSE(tracked.expired());
  MeshFilter copy;
  // A raw pointer goes in, yet the second filter must become an owner as well. The mesh therefore
  // survives the first filter letting go and expires when the second one does.
  copy.SetSharedMesh(filter.sharedMesh());  // what copying an object does
  filter.SetSharedMesh(nullptr);
  EXPECT_FALSE(tracked.expired());
  copy.SetSharedMesh(nullptr);
  EXPECT_TRUE(tracked.expired());
}

TEST(MeshAssets, LoadBuiltinsByNameAndMeshFiles) {
  TempAssets files;
  files.Write("meshes/tri.json", R"({"type": "Mesh", "vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2]})");
  AssetDatabase db(files.root());
  DataErrors errors;
  EXPECT_EQ(db.Load<Mesh>("builtin/sphere", errors), Mesh::Builtin(PrimitiveType::Sphere));
  Mesh* tri = db.Load<Mesh>("meshes/tri.json", errors);
  ASSERT_NE(tri, nullptr) << (errors.empty() ? "" : errors[0].ToString());
  EXPECT_EQ(tri->triangleCount(), 1);
  // The edges (0,1,0) and (1,0,0) have the cross product (0,0,-1), which is back.
  EXPECT_NEAR(glm::distance(tri->normals()[0], Vec3::back), 0, 1e-6) << "normals computed when the file has none";
}

// Mesh files of the plain shape are read without a document; any other way of writing the same
// mesh (here "type" written twice, which only a document reads) must give the very same mesh.
TEST(MeshAssets, AMeshReadsTheSameWhicheverWayTheFileIsRead) {
  TempAssets files;
  // The written samples cover what two readers could treat differently: exponents, very large
  // values, colours with and without alpha, a repeated key and an index written as 1.0. They stay
  // ahead of the shipped files because the final check relies on index 1.
  std::vector<std::string> texts = {
      R"({"type": "Mesh", "name": "m", "vertices": [[0,0,0],[1.5,-2,3e-3],[1,0,1e38]], "triangles": [0,1,2],
          "uv": [[0,1],[1,0],[0.5,0.25]], "colors": [[1,0,0],[0,1,0,0.5],[0.1,0.2,0.3,1]],
          "normals": [[0,1,0],[0,0.6,0.8],[1,0,0]]})",
      R"({"type": "Mesh", "vertices": [[9,9,9]], "vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0, 1, 2]})",
      R"({"type": "Mesh", "vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0, 1.0, 2]})",
  };
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TIPTOE_SOURCE_DIR) / "assets/meshes"))
    if (entry.path().extension() == ".json") {
      std::ifstream in(entry.path(), std::ios::binary);
      texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  ASSERT_GT(texts.size(), 5u) << "the shipped meshes are part of the comparison";
  AssetDatabase db(files.root());
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string plain = "meshes/plain" + std::to_string(i) + ".json";
    const std::string other = "meshes/other" + std::to_string(i) + ".json";
    files.Write(plain, texts[i]);
    // Everything after the first brace is kept and a second "type" is put in front. The content is
    // unchanged, but the repeated key forces the file through the document reader.
    files.Write(other, "{\"type\": \"Mesh\", " + texts[i].substr(texts[i].find('{') + 1));
    DataErrors errors;
    const Mesh* a = db.Load<Mesh>(plain, errors);
    const Mesh* b = db.Load<Mesh>(other, errors);
    ASSERT_TRUE(a && b) << texts[i].substr(0, 120) << (errors.empty() ? "" : "\n" + errors[0].ToString());
    EXPECT_EQ(a->vertices(), b->vertices()) << i;
    EXPECT_EQ(a->normals(), b->normals()) << i;
    EXPECT_EQ(a->uv(), b->uv()) << i;
    EXPECT_EQ(a->colors(), b->colors()) << i;
    EXPECT_EQ(a->triangles(), b->triangles()) << i;
    // A name in the file must come out the same from both readers. Without one, the two meshes
    // differ by name, since each takes its own path.
    if (texts[i].find("\"name\"") != std::string::npos) EXPECT_EQ(a->name(), b->name()) << i;
    else EXPECT_EQ(a->name() + b->name(), plain + other) << "unnamed meshes are named by their path";
  }
  DataErrors errors;
  // File 1 gives "vertices" twice, first with one entry and then with three, so a size of 3 shows
  // that the later value won.
  EXPECT_EQ(db.Load<Mesh>("meshes/plain1.json", errors)->vertices().size(), 3u) << "a repeated key keeps its last value";
}

TEST(MeshAssets, ReportWhatIsWrongWithAMeshFile) {
  TempAssets files;
  files.Write("meshes/a.json", R"({"type": "Mesh", "vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,3]})");
  files.Write("meshes/b.json", R"({"type": "Mesh", "vertices": [[0,0,0]], "triangles": [], "uv": [[0,0],[1,1]]})");
  // This file has two faults, a vertex with two numbers and an unknown field. The table expects
  // the unknown field to be the first error.
  files.Write("meshes/c.json", R"({"type": "Mesh", "vertices": [[0,0]], "triangles": [], "shade": 1})");
  AssetDatabase db(files.root());
  struct Case {
    const char* path;
    const char* pointer;
    const char* words;
  } cases[] = {
      {"meshes/a.json", "/triangles/2", "outside the 3 vertices"},
      {"meshes/b.json", "/uv", "2 entries for 1 vertices"},
      {"meshes/c.json", "/shade", "unknown field"},
      {"builtin/cone", "", "unknown built-in mesh"},
      {"meshes/none.json", "", "file not found"},
  };
  for (const Case& c : cases) {
    // A new list for every case, so that errors[0] belongs to the file being loaded and not to an
    // earlier one.
    DataErrors errors;
    EXPECT_EQ(db.Load<Mesh>(c.path, errors), nullptr) << c.path;
    ASSERT_FALSE(errors.empty()) << c.path;
    EXPECT_EQ(errors[0].pointer, c.pointer) << c.path;
    EXPECT_NE(errors[0].message.find(c.words), std::string::npos) << c.path << ": " << errors[0].message;
  }
}
