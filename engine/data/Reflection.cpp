/*
 * Decodes JSON into objects and copies live objects through per-type tables of fields, which
 * process-wide registries hold by name and by C++ type. DecodeObject finds the field for each JSON
 * member and runs its decoder; a decoder for an asset pointer comes back here through
 * LoadAssetForField and may load further files. Problems are collected in the DecodeContext, whose
 * pointer follows the walk, so decoding goes on past a bad member.
 */
#include "engine/data/Reflection.h"

#include <charconv>
#include <cstdio>

#include "engine/data/AssetDatabase.h"

namespace engine {

using detail::TextExcerpt;

std::string DecodeContext::Escape(std::string_view key) {
  std::string out;
  AppendEscaped(out, key);
  return out;
}

// Follows JSON pointer escaping in a single pass, so a "~" just written is not escaped again:
// "a/b~c" becomes "a~1b~0c".
void DecodeContext::AppendEscaped(std::string& out, std::string_view key) {
  bool plain = true;
  for (char c : key) plain &= c != '~' && c != '/';
  if (plain) {
    out += key;
    return;
  }
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
}

void DecodeContext::AppendIndex(std::string& out, size_t index) {
  // Room for the slash and the 20 digits of the largest 64-bit index.
  char digits[24];
  digits[0] = '/';
  const auto end = std::to_chars(digits + 1, digits + sizeof digits, index).ptr;
  out.append(digits, end);
}

// Only a successful lookup is kept. A base that is not registered yet gives null and is searched
// for again on the next call; a base type of void means there is none.
const TypeInfo* TypeInfo::Base() const {
  if (foundBase || baseType == std::type_index(typeid(void))) return foundBase;
  return foundBase = TypeRegistry::Instance().Find(baseType);
}

// Searches from the derived type upwards, so a field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (const FieldInfo& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t == other) return true;
  return false;
}

// Members missing from the JSON leave the object's current values alone. nlohmann::json keeps keys
// sorted, so setters run in key order, not in the order written in the file.
void TypeInfo::DecodeObject(void* object, const json& value, DecodeContext& ctx) const {
  if (!value.is_object()) {
    ctx.Fail(std::string("expected an object of type ") + name + ", found " + detail::JsonTypeName(value));
    return;
  }
  for (auto it = value.begin(); it != value.end(); ++it) {
    const FieldInfo* field = FindField(it.key());
    if (!field) {
      // Reached only when no registered field is called "type"; such a field is decoded like the
      // others.
      if (it.key() == "type") continue;  // names the type of components and data assets
      DecodeContext::Scope scope(ctx, it.key());
      ctx.Fail("unknown field \"" + TextExcerpt(it.key()) + "\" of " + name);
      continue;
    }
    DecodeContext::Scope scope(ctx, it.key());
    field->decode(object, it.value(), ctx);
  }
}

void TypeInfo::CopyFields(void* dst, const void* src, const CloneContext& ctx) const {
  // Base fields first, as a constructor would set them.
  if (const TypeInfo* base = Base()) base->CopyFields(dst, src, ctx);
  for (const FieldInfo& f : fields) f.copy(dst, src, ctx);
}

TypeRegistry& TypeRegistry::Instance() {
  // Built on first use, because static initialisers in other source files register types in no
  // fixed order.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// The name map owns the TypeInfo and the type map borrows it. Being on the heap, it keeps its
// address when the maps rehash, so the returned reference can take fields afterwards and Base()
// can keep pointers.
TypeInfo& TypeRegistry::Add(TypeInfo info) {
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  TypeInfo* raw = owned.get();
  byType_[raw->type] = raw;
  byName_[raw->name] = std::move(owned);
  return *raw;
}

EnumRegistry& EnumRegistry::Instance() {
  static EnumRegistry registry;
  return registry;
}

void EnumRegistry::Add(std::type_index type, std::vector<std::pair<std::string, int>> names) {
  names_[type] = std::move(names);
}

// Null means no names were registered; the enum codec then accepts integers that fit an int, but
// no strings.
const std::vector<std::pair<std::string, int>>* EnumRegistry::Find(std::type_index type) const {
  auto it = names_.find(type);
  return it == names_.end() ? nullptr : &it->second;
}

void* LoadAssetForField(AssetDatabase* db, std::type_index type, const std::string& path, DecodeContext& ctx) {
  AssetDatabase& database = db ? *db : AssetDatabase::Default();
  // Collected apart from ctx.errors, so that an optional asset's problems do not fail the object
  // being decoded.
  DataErrors problems;
  void* asset = database.Load(type, path, problems);
  if (!asset && AssetDatabase::IsOptional(type)) {
    DataErrors report{{ctx.file, ctx.pointer, "asset \"" + TextExcerpt(path) + "\" could not be loaded; it is left empty"}};
    report.insert(report.end(), problems.begin(), problems.end());
    database.NoteFallback(path, report);
  } else if (!asset) {
    // The field's own location says where the broken asset is used; the asset's problems follow.
    ctx.Fail("asset \"" + TextExcerpt(path) + "\" could not be loaded");
    if (ctx.errors) ctx.errors->insert(ctx.errors->end(), problems.begin(), problems.end());
  }
  return asset;
}

namespace detail {

const char* JsonTypeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

std::string JsonExcerpt(const json& value) {
  constexpr size_t kLongest = 60;
  std::string text;
  // Large containers are shortened before dump(), which would otherwise print them whole just to
  // be cut. The replace handler keeps invalid UTF-8 from throwing while an error is being
  // reported.
  if (value.is_structured() && value.size() > 8) text = value.is_array() ? "[...]" : "{...}";
  else text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

std::string TextExcerpt(const std::string& text) {
  constexpr size_t kLongest = 60;
  return text.size() <= kLongest ? text : text.substr(0, kLongest) + "...";
}

// Checks all elements before writing, so `out` is untouched on failure and callers can pass in the
// current values.
void DecodeVec(const json& v, float* out, int n, DecodeContext& ctx) {
  if (!v.is_array() || v.size() != size_t(n)) {
    ctx.Fail("expected an array of " + std::to_string(n) + " numbers, found " + JsonTypeName(v));
    return;
  }
  for (int i = 0; i < n; ++i) {
    // Compared as double before narrowing: 1e39 is a valid double but exceeds the largest float,
    // about 3.4e38.
    if (!v[i].is_number() || std::abs(v[i].get<double>()) > double(std::numeric_limits<float>::max())) {
      DecodeContext::Scope s(ctx, size_t(i));
      ctx.Fail(v[i].is_number() ? "the number " + JsonExcerpt(v[i]) + " is out of range"
                                : std::string("expected a number, found ") + JsonTypeName(v[i]));
      return;
    }
  }
  for (int i = 0; i < n; ++i) out[i] = v[i].get<float>();
}

// Writes `out` only on success. "#FF8000" gives parts 255, 128, 0 and the preset alpha 255, so
// about (1, 0.502, 0, 1).
bool DecodeColorString(const std::string& s, Vector4& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  unsigned parts[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    unsigned value = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = s[1 + i * 2 + k];
      value <<= 4;
      if (c >= '0' && c <= '9') value |= unsigned(c - '0');
      else if (c >= 'a' && c <= 'f') value |= unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value |= unsigned(c - 'A' + 10);
      else return false;
    }
    parts[i] = value;
  }
  out = Vector4(parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f);
  return true;
}

void RegisterDataAssetLoader(std::type_index type) {
  AssetDatabase::RegisterLoader(type, [type](const AssetLoadRequest& request) -> std::shared_ptr<void> {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    auto document = ReadJsonFile(request.fullPath, request.path, request.errors);
    // ReadJsonFile has already reported a missing document, so only the unregistered type adds an
    // error here.
    if (!document || !info || !info->makeStruct) {
      if (document) request.errors.push_back({request.path, "", "the asset type is not registered"});
      return nullptr;
    }
    // With no deferRef, a {"ref": ...} in a data asset is refused: there is no object tree to
    // resolve it in.
    DecodeContext ctx{request.path, "", &request.errors, &request.database, nullptr};
    // The order matters: operator[] on this non-const document would insert a missing "type", and
    // would throw on a non-object.
    if (!document->is_object() || !document->contains("type") || (*document)["type"] != info->name) {
      ctx.Fail("expected a data asset with \"type\": \"" + info->name + "\"");
      return nullptr;
    }
    void* object = info->makeStruct();
    // The deleter runs the type's own destructor, through the registry's maker type.
    std::shared_ptr<void> owned(object, info->destroyStruct);
    info->DecodeObject(object, *document, ctx);
    return owned;
  });
}

}  // namespace detail
}  // namespace engine
