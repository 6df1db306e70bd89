// Loads meshes for {"asset": ...} fields: built-in shapes by name, or JSON mesh files.
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Paths that begin with this name a built-in shape instead of a file.
constexpr const char* kBuiltinPrefix = "builtin/";

// The lists of a mesh file, as its fields decode.
struct MeshLists {
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;
  // Each flag records that the field was present, even with an empty list: "normals": [] in a file
  // of 8 vertices must still be reported as 0 entries for 8 vertices.
  bool hasNormals = false, hasUV = false, hasColors = false;
  std::string name;
  bool hasName = false;
};

// Reads a mesh file of the plain shape the mesh scripts write (every list of numbers, each within
// range and of the length its field needs, no key twice) straight into the lists, without a
// document in between: meshes are the largest data files. Anything else gives false, and the file
// is read again as a document, whose decoding reports the problems as always.
class PlainMeshReader : public nlohmann::json_sax<json> {
 public:
  explicit PlainMeshReader(MeshLists& out) : out_(out) {}
  // A clean parse is not enough: {"type": "Mesh"} is valid JSON, so the required keys are checked
  // here too. Only when this holds may the lists be used.
  bool Complete() const { return depth_ == 0 && done_ && (seen_ & kRequired) == kRequired; }

  bool null() override { return false; }
  bool boolean(bool) override { return false; }
  bool binary(binary_t&) override { return false; }
  // The parser sends negative integers here and the others to number_unsigned. Each number goes on
  // in three forms: the double for the range check, the float to store and the integer for an
  // index.
  bool number_integer(number_integer_t value) override { return Number(double(value), float(value), value); }
  // A value above INT_MAX is passed on as INT64_MAX, which Number refuses as an index. So
  // 3000000000 fails inside "triangles" but is still a valid coordinate, since the double and the
  // float keep the real value.
  bool number_unsigned(number_unsigned_t value) override {
    return Number(double(value), float(value), value <= number_unsigned_t(INT_MAX) ? int64_t(value) : int64_t(INT64_MAX));
  }
  bool number_float(number_float_t value, const string_t&) override { return Number(value, float(value), std::nullopt); }
  bool string(string_t& value) override {
    // Strings belong directly to the object, as the values of "type" and "name"; one inside a list
    // is refused.
    if (depth_ != 1) return false;
    if (field_ == Field::Type) return value == "Mesh";
    if (field_ != Field::Name) return false;
    out_.name = value;
    out_.hasName = true;
    return true;
  }
  // depth_ counts the open brackets: 1 inside the object, 2 inside a list, 3 inside an entry such
  // as [0, 1, 0]. An object anywhere but at the top makes the reader give up.
  bool start_object(std::size_t) override { return depth_++ == 0 && !done_; }
  bool end_object() override {
    done_ = true;
    return --depth_ == 0;
  }
  // Remembers the field for the values that follow, as the parser's later calls do not name it. An
  // unknown key stops the reader, and the document pass then names it in an error.
  bool key(string_t& key) override {
    static constexpr std::pair<std::string_view, Field> kFields[] = {
        {"type", Field::Type},       {"name", Field::Name}, {"vertices", Field::Vertices}, {"triangles", Field::Triangles},
        {"normals", Field::Normals}, {"uv", Field::UV},     {"colors", Field::Colors}};
    for (const auto& [name, field] : kFields)
      if (key == name) {
        const unsigned bit = 1u << unsigned(field);
        if (seen_ & bit) return false;  // a repeated key: the document keeps the last
        seen_ |= bit;
        field_ = field;
        return true;
      }
    return false;
  }
  // Opens a list (depth 1) or one entry of it (depth 2). "triangles" is a flat list of indices, so
  // it may not hold entries, and nothing may nest deeper.
  bool start_array(std::size_t) override {
    if (depth_ == 1) {
      if (field_ == Field::Type || field_ == Field::Name) return false;
      out_.hasNormals |= field_ == Field::Normals;
      out_.hasUV |= field_ == Field::UV;
      out_.hasColors |= field_ == Field::Colors;
    } else if (depth_ != 2 || field_ == Field::Triangles) {
      return false;
    }
    ++depth_;
    // Each entry fills v_ from the start again, and end_array compares this count with the length
    // the field needs.
    count_ = 0;
    return true;
  }
  bool end_array() override {
    // Only closing an entry stores something; closing the whole list (depth 2) just steps back to
    // the object. An entry of the wrong length, such as a vertex of two numbers, stops the reader.
    if (depth_-- == 3) {
      switch (field_) {
        case Field::Vertices: if (count_ != 3) return false; out_.vertices.emplace_back(v_[0], v_[1], v_[2]); break;
        case Field::Normals: if (count_ != 3) return false; out_.normals.emplace_back(v_[0], v_[1], v_[2]); break;
        case Field::UV: if (count_ != 2) return false; out_.uv.emplace_back(v_[0], v_[1]); break;
        case Field::Colors:  // three numbers are an opaque colour
          if (count_ != 3 && count_ != 4) return false;
          out_.colors.emplace_back(v_[0], v_[1], v_[2], count_ == 3 ? 1.0f : v_[3]);
          break;
        default: return false;
      }
    }
    return true;
  }
  // Silent on purpose: the document pass parses the same text again and reports the syntax error.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  enum class Field { Type, Name, Vertices, Triangles, Normals, UV, Colors };
  // Each field owns the bit of its enum value, so with Type 0, Vertices 2 and Triangles 3 the mask
  // is 1 + 4 + 8 = 13. Reordering Field is harmless as long as the masks are built from it.
  static constexpr unsigned kRequired = 1u << unsigned(Field::Type) | 1u << unsigned(Field::Vertices) |
                                        1u << unsigned(Field::Triangles);

  // A number inside a list: an index of "triangles" (integers in range only) or a component.
  bool Number(double value, float component, std::optional<int64_t> integer) {
    if (depth_ == 2 && field_ == Field::Triangles) {
      if (!integer || !std::in_range<int>(*integer)) return false;
      out_.triangles.push_back(int(*integer));
      return true;
    }
    // Refuses a number outside an entry, a fifth number, which would run past v_, and a value too
    // large for a float, such as 1e39. The range is tested on the double, before the float is
    // used.
    if (depth_ != 3 || count_ == 4 || std::abs(value) > double(std::numeric_limits<float>::max())) return false;
    v_[count_++] = component;
    return true;
  }

  MeshLists& out_;
  Field field_ = Field::Type;
  unsigned seen_ = 0;
  int depth_ = 0;
  bool done_ = false;
  int count_ = 0;
  float v_[4] = {0, 0, 0, 0};
};

// The checks across the lists: lengths that match the vertices and indices within them.
bool CheckLists(const MeshLists& lists, DecodeContext& ctx, const DataErrors& errors) {
  // The list may already hold errors from earlier work, so success means that none were added
  // here.
  const size_t before = errors.size();
  // Checked here rather than by the setters, so the problems name the file and the field.
  auto checkCount = [&](bool present, size_t count, const char* key) {
    if (present && count != lists.vertices.size()) {
      DecodeContext::Scope scope(ctx, key);
      ctx.Fail(std::to_string(count) + " entries for " + std::to_string(lists.vertices.size()) + " vertices");
    }
  };
  checkCount(lists.hasNormals, lists.normals.size(), "normals");
  checkCount(lists.hasUV, lists.uv.size(), "uv");
  checkCount(lists.hasColors, lists.colors.size(), "colors");
  const std::vector<int>& triangles = lists.triangles;
  if (triangles.size() % 3 != 0) {
    DecodeContext::Scope scope(ctx, "triangles");
    ctx.Fail("the number of indices is not a multiple of three");
  }
  // Stops at the first bad index, so one wrong list does not flood the log. With 8 vertices the
  // valid indices are 0 to 7. The negative test comes first because the cast to size_t would turn
  // -1 into a huge number.
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || size_t(triangles[i]) >= lists.vertices.size()) {
      DecodeContext::Scope scope(ctx, "triangles");
      DecodeContext::Scope at(ctx, i);
      ctx.Fail("index " + std::to_string(triangles[i]) + " is outside the " + std::to_string(lists.vertices.size()) +
               " vertices");
      break;
    }
  return errors.size() == before;
}

// Returns whether the key was there, not whether it decoded well. Problems go to ctx, and the
// caller decides if a missing key is an error.
template <class T>
bool DecodeList(const json& document, const char* key, std::vector<T>& out, DecodeContext& ctx) {
  if (!document.contains(key)) return false;
  DecodeContext::Scope scope(ctx, key);
  Codec<std::vector<T>>::Decode(document.at(key), out, ctx);
  return true;
}

// Decodes the lists of a mesh document, reporting every problem; false when there are any.
bool DecodeMeshDocument(std::string_view text, const AssetLoadRequest& request, DecodeContext& ctx, MeshLists& lists) {
  const size_t before = request.errors.size();
  auto document = ParseJsonText(text, request.path, request.errors);
  if (!document) return false;
  if (!document->is_object() || !document->contains("type") || (*document)["type"] != "Mesh") {
    ctx.Fail("expected a mesh {\"type\": \"Mesh\", \"vertices\": [...], \"triangles\": [...]}");
    return false;
  }
  // Goes on after an unknown field, so that one load reports all of them together with the
  // decoding problems below.
  for (auto& [key, value] : document->items())
    if (key != "type" && key != "name" && key != "vertices" && key != "triangles" && key != "normals" && key != "uv" &&
        key != "colors") {
      DecodeContext::Scope scope(ctx, key);
      ctx.Fail("unknown field \"" + key + "\"");
    }
  if (!DecodeList(*document, "vertices", lists.vertices, ctx)) ctx.Fail("a mesh needs \"vertices\"");
  if (!DecodeList(*document, "triangles", lists.triangles, ctx)) ctx.Fail("a mesh needs \"triangles\"");
  lists.hasNormals = DecodeList(*document, "normals", lists.normals, ctx);
  lists.hasUV = DecodeList(*document, "uv", lists.uv, ctx);
  lists.hasColors = DecodeList(*document, "colors", lists.colors, ctx);
  // Lists that failed to decode may be short, and comparing their lengths would only add
  // misleading errors.
  if (request.errors.size() != before) return false;
  if (!CheckLists(lists, ctx, request.errors)) return false;
  if (document->contains("name")) {
    DecodeContext::Scope scope(ctx, "name");
    Codec<std::string>::Decode(document->at("name"), lists.name, ctx);
    lists.hasName = true;
  }
  return request.errors.size() == before;
}

// Tries the quick reader first and falls back to the document. Both ways go through CheckLists, so
// a file is held to the same rules whichever reads it. Returns null once a problem has been
// reported.
std::shared_ptr<void> LoadMeshFile(const AssetLoadRequest& request) {
  const auto bytes = ReadAssetBytes(request.fullPath, request.path, request.errors);
  if (!bytes) return nullptr;
  // Only a view into bytes, which must therefore stay alive until both passes are over.
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  DecodeContext ctx{request.path, "", &request.errors, &request.database, nullptr};
  MeshLists lists;
  PlainMeshReader reader(lists);
  if (json::sax_parse(text, &reader) && reader.Complete()) {
    if (!CheckLists(lists, ctx, request.errors)) return nullptr;
  } else {
    // The quick reader may have stopped halfway, so its partial lists and flags are dropped before
    // the second pass fills them.
    lists = MeshLists();
    if (!DecodeMeshDocument(text, request, ctx, lists)) return nullptr;
  }
  auto mesh = std::make_shared<Mesh>(lists.hasName ? lists.name : request.path);
  // Vertices and triangles go in first, because RecalculateNormals works from them when the file
  // brings no normals.
  mesh->SetVertices(lists.vertices);
  mesh->SetTriangles(lists.triangles);
  if (lists.hasNormals) mesh->SetNormals(lists.normals);
  else mesh->RecalculateNormals();
  if (lists.hasUV) mesh->SetUV(lists.uv);
  if (lists.hasColors) mesh->SetColors(lists.colors);
  return mesh;
}

// Exists for its side effect: initialising it registers the loader for Mesh while the program's
// statics are set up.
const bool g_meshLoader = [] {
  AssetDatabase::RegisterLoader(typeid(Mesh), [](const AssetLoadRequest& request) -> std::shared_ptr<void> {
    const std::string& path = request.path;
    if (path.rfind(kBuiltinPrefix, 0) == 0) {
      PrimitiveType type;
      // Cuts off the prefix, so "builtin/box" is looked up as "box".
      if (!Mesh::PrimitiveFromName(path.substr(std::string(kBuiltinPrefix).size()), type)) {
        request.errors.push_back(
            {path, "", "unknown built-in mesh; the built-in shapes are box, sphere, capsule, cylinder, plane, quad"});
        return nullptr;
      }
      // Builtin gives a plain pointer to a mesh it keeps in a shared_ptr; shared_from_this joins
      // that ownership instead of starting a second one, which would delete the mesh twice.
      return Mesh::Builtin(type)->shared_from_this();
    }
    // The length is tested first: for a path such as "box", size() - 5 would wrap round and
    // compare would throw.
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
