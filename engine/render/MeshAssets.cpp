// Loads meshes for {"asset": ...} fields: built-in shapes by name, or JSON mesh files.
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

constexpr const char* kBuiltinPrefix = "builtin/";

template <class T>
bool DecodeList(const json& document, const char* key, std::vector<T>& out, DecodeContext& ctx) {
  if (!document.contains(key)) return false;
  DecodeContext::Scope scope(ctx, key);
  Codec<std::vector<T>>::Decode(document.at(key), out, ctx);
  return true;
}

std::shared_ptr<void> LoadMeshFile(const AssetLoadRequest& request) {
  auto document = ReadJsonFile(request.fullPath, request.path, request.errors);
  if (!document) return nullptr;
  DecodeContext ctx{request.path, "", &request.errors, &request.database, nullptr};
  if (!document->is_object() || !document->contains("type") || (*document)["type"] != "Mesh") {
    ctx.Fail("expected a mesh {\"type\": \"Mesh\", \"vertices\": [...], \"triangles\": [...]}");
    return nullptr;
  }
  for (auto& [key, value] : document->items())
    if (key != "type" && key != "name" && key != "vertices" && key != "triangles" && key != "normals" && key != "uv" &&
        key != "colors") {
      DecodeContext::Scope scope(ctx, key);
      ctx.Fail("unknown field \"" + key + "\"");
    }
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;
  const size_t before = request.errors.size();
  if (!DecodeList(*document, "vertices", vertices, ctx)) ctx.Fail("a mesh needs \"vertices\"");
  if (!DecodeList(*document, "triangles", triangles, ctx)) ctx.Fail("a mesh needs \"triangles\"");
  const bool hasNormals = DecodeList(*document, "normals", normals, ctx);
  const bool hasUV = DecodeList(*document, "uv", uv, ctx);
  const bool hasColors = DecodeList(*document, "colors", colors, ctx);
  if (request.errors.size() != before) return nullptr;

  // Checked here rather than by the setters, so the problems name the file and the field.
  auto checkCount = [&](bool present, size_t count, const char* key) {
    if (present && count != vertices.size()) {
      DecodeContext::Scope scope(ctx, key);
      ctx.Fail(std::to_string(count) + " entries for " + std::to_string(vertices.size()) + " vertices");
    }
  };
  checkCount(hasNormals, normals.size(), "normals");
  checkCount(hasUV, uv.size(), "uv");
  checkCount(hasColors, colors.size(), "colors");
  if (triangles.size() % 3 != 0) {
    DecodeContext::Scope scope(ctx, "triangles");
    ctx.Fail("the number of indices is not a multiple of three");
  }
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || size_t(triangles[i]) >= vertices.size()) {
      DecodeContext::Scope scope(ctx, "triangles");
      DecodeContext::Scope at(ctx, std::to_string(i));
      ctx.Fail("index " + std::to_string(triangles[i]) + " is outside the " + std::to_string(vertices.size()) +
               " vertices");
      break;
    }
  if (request.errors.size() != before) return nullptr;

  std::string name = request.path;
  if (document->contains("name")) {
    DecodeContext::Scope scope(ctx, "name");
    Codec<std::string>::Decode(document->at("name"), name, ctx);
    if (request.errors.size() != before) return nullptr;
  }
  auto mesh = std::make_shared<Mesh>(name);
  mesh->SetVertices(vertices);
  mesh->SetTriangles(triangles);
  if (hasNormals) mesh->SetNormals(normals);
  else mesh->RecalculateNormals();
  if (hasUV) mesh->SetUV(uv);
  if (hasColors) mesh->SetColors(colors);
  return mesh;
}

const bool g_meshLoader = [] {
  AssetDatabase::RegisterLoader(typeid(Mesh), [](const AssetLoadRequest& request) -> std::shared_ptr<void> {
    const std::string& path = request.path;
    if (path.rfind(kBuiltinPrefix, 0) == 0) {
      PrimitiveType type;
      if (!Mesh::PrimitiveFromName(path.substr(std::string(kBuiltinPrefix).size()), type)) {
        request.errors.push_back(
            {path, "", "unknown built-in mesh; the built-in shapes are box, sphere, capsule, cylinder, plane, quad"});
        return nullptr;
      }
      return Mesh::Builtin(type)->shared_from_this();
    }
    if (path.size() < 5 || path.compare(path.size() - 5, 5, ".json") != 0) {
      request.errors.push_back({path, "", "a mesh asset is a .json mesh file or builtin/<shape>"});
      return nullptr;
    }
    return LoadMeshFile(request);
  });
  return true;
}();

}  // namespace
}  // namespace engine
