#pragma once
// Field reflection for components, value records and data assets, so that templates and
// configuration files can be loaded by name and live objects copied.
//
// Register in the type's .cpp file:
//   TIPTOE_COMPONENT(BoxCollider, Collider) {
//     type.Field("center", &BoxCollider::center);
//     type.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
//   }
//   TIPTOE_STRUCT(LevelMaker) { type.Field("m_Modules", &LevelMaker::m_Modules); }
//   TIPTOE_ASSET(GameConfiguration) { ... }   // a JSON data asset loadable with {"asset": ...}
//   TIPTOE_ENUM(GameState, {{"PREGAME", 0}, {"GAMESTARTED", 1}, {"GAMEOVER", 2}});
// Supported field types: bool, integers, float, double, std::string, enums, Vector2/3/4 (Color),
// Quaternion (Euler degrees), std::vector of any supported type, registered structs,
// Ref<T> ({"ref": "Path/In/Template"}) and asset pointers T* ({"asset": "path/under/assets"}).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/DataError.h"

namespace engine {

using json = nlohmann::json;

class AssetDatabase;
struct TypeInfo;

// Where a decode is in a file, and where its problems go.
struct DecodeContext {
  std::string file;
  std::string pointer;
  DataErrors* errors = nullptr;
  AssetDatabase* assets = nullptr;
  // Resolves {"ref": path} once the whole tree is built; the callback gets the named object
  // (or null) and says whether it could take it. Null when references are not allowed here.
  std::function<void(const std::string& path, std::function<bool(GameObject*)>, const std::string& pointer)> deferRef;

  void Fail(const std::string& message) const {
    if (errors) errors->push_back({file, pointer, message});
  }
  // Descends into a member or element for the duration of a scope. The pointer grows in place
  // (no temporary strings): a scope is entered for every field and element decoded.
  struct Scope {
    DecodeContext& ctx;
    size_t length;
    Scope(DecodeContext& c, std::string_view key) : ctx(c), length(c.pointer.size()) {
      ctx.pointer += '/';
      AppendEscaped(ctx.pointer, key);
    }
    Scope(DecodeContext& c, size_t index) : ctx(c), length(c.pointer.size()) { AppendIndex(ctx.pointer, index); }
    ~Scope() { ctx.pointer.resize(length); }
  };
  static std::string Escape(std::string_view key);
  static void AppendEscaped(std::string& out, std::string_view key);
  static void AppendIndex(std::string& out, size_t index);  // "/" and the index
};

// Maps references inside a copied subtree to their copies.
struct CloneContext {
  std::unordered_map<const Object*, Object*> map;
  Object* Remap(Object* o) const {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(void* object, const json& value, DecodeContext& ctx)> decode;
  std::function<void(void* dst, const void* src, const CloneContext& ctx)> copy;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);  // resolved when searched: registration order is free
  std::vector<FieldInfo> fields;
  std::function<std::unique_ptr<Component>()> makeComponent;  // components only
  std::function<void*()> makeStruct;                           // structs and assets only
  std::function<void(void*)> destroyStruct;                    // deletes what makeStruct made
  mutable const TypeInfo* foundBase = nullptr;

  const TypeInfo* Base() const;  // found once, then kept
  const FieldInfo* FindField(const std::string& n) const;
  bool IsA(const TypeInfo* other) const;
  // Decodes the members of a JSON object onto `object`; unknown members are errors.
  void DecodeObject(void* object, const json& value, DecodeContext& ctx) const;
  void CopyFields(void* dst, const void* src, const CloneContext& ctx) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  TypeInfo& Add(TypeInfo info);

 private:
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// ---- enums ----
class EnumRegistry {
 public:
  static EnumRegistry& Instance();
  void Add(std::type_index type, std::vector<std::pair<std::string, int>> names);
  const std::vector<std::pair<std::string, int>>* Find(std::type_index type) const;

 private:
  std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> names_;
};

// Loads an asset by path for an asset-pointer field; defined by AssetDatabase.
void* LoadAssetForField(AssetDatabase* db, std::type_index type, const std::string& path, DecodeContext& ctx);

// ---- codecs ----
template <class T, class = void>
struct Codec;

namespace detail {
const char* JsonTypeName(const json& v);
// A short printable form of a value for messages: long values are cut with "...".
std::string JsonExcerpt(const json& v);
// The same for a text taken from data (a key, a name, a path).
std::string TextExcerpt(const std::string& text);
void DecodeVec(const json& v, float* out, int n, DecodeContext& ctx);
bool DecodeColorString(const std::string& s, Vector4& out);
}  // namespace detail

template <>
struct Codec<bool> {
  static void Decode(const json& v, bool& out, DecodeContext& ctx) {
    if (v.is_boolean()) out = v.get<bool>();
    else if (v.is_number_integer() && (v.get<int64_t>() == 0 || v.get<int64_t>() == 1)) out = v.get<int64_t>() == 1;
    else ctx.Fail(std::string("expected a boolean, found ") + detail::JsonTypeName(v));
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Decode(const json& v, T& out, DecodeContext& ctx) {
    // A value outside T's range is an error, never a wrapped number.
    bool inRange = false;
    if (v.is_number_unsigned()) inRange = std::in_range<T>(v.get<uint64_t>());
    else if (v.is_number_integer()) inRange = std::in_range<T>(v.get<int64_t>());
    else if (v.is_number_float()) {
      const double d = v.get<double>();
      if (d != std::floor(d)) {
        ctx.Fail(std::string("expected an integer, found ") + detail::JsonTypeName(v));
        return;
      }
      inRange = std::abs(d) <= 9007199254740992.0 && std::in_range<T>(int64_t(d));  // 2^53: whole doubles stay exact
    } else {
      ctx.Fail(std::string("expected an integer, found ") + detail::JsonTypeName(v));
      return;
    }
    if (!inRange) ctx.Fail("the integer " + detail::JsonExcerpt(v) + " is out of range");
    else if (v.is_number_unsigned()) out = static_cast<T>(v.get<uint64_t>());
    else if (v.is_number_integer()) out = static_cast<T>(v.get<int64_t>());
    else out = static_cast<T>(int64_t(v.get<double>()));
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Decode(const json& v, T& out, DecodeContext& ctx) {
    if (!v.is_number()) ctx.Fail(std::string("expected a number, found ") + detail::JsonTypeName(v));
    else if (std::abs(v.get<double>()) > double(std::numeric_limits<T>::max())) ctx.Fail("the number " + detail::JsonExcerpt(v) + " is out of range");
    else out = v.get<T>();
  }
};

template <>
struct Codec<std::string> {
  static void Decode(const json& v, std::string& out, DecodeContext& ctx) {
    if (v.is_string()) out = v.get_ref<const std::string&>();
    else ctx.Fail(std::string("expected a string, found ") + detail::JsonTypeName(v));
  }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Decode(const json& v, T& out, DecodeContext& ctx) {
    const auto* names = EnumRegistry::Instance().Find(typeid(T));
    if (v.is_number_integer()) {
      if (!std::in_range<int>(v.is_number_unsigned() ? int64_t(std::min<uint64_t>(v.get<uint64_t>(), INT64_MAX)) : v.get<int64_t>())) {
        ctx.Fail("no enumeration value " + detail::JsonExcerpt(v));
        return;
      }
      const int i = v.get<int>();
      if (names) {
        for (auto& [n, value] : *names)
          if (value == i) {
            out = static_cast<T>(i);
            return;
          }
        ctx.Fail("no enumeration value " + std::to_string(i));
        return;
      }
      out = static_cast<T>(i);
    } else if (v.is_string() && names) {
      const std::string& text = v.get_ref<const std::string&>();
      for (auto& [n, value] : *names)
        if (n == text) {
          out = static_cast<T>(value);
          return;
        }
      ctx.Fail("unknown enumeration value \"" + detail::TextExcerpt(v.get<std::string>()) + "\"");
    } else {
      ctx.Fail(std::string("expected an enumeration value, found ") + detail::JsonTypeName(v));
    }
  }
};

template <int N>
struct VecCodec {
  template <class V>
  static void Decode(const json& v, V& out, DecodeContext& ctx) {
    float f[4] = {out[0], N > 1 ? out[1] : 0.f, N > 2 ? out[2] : 0.f, N > 3 ? out[3] : 0.f};
    detail::DecodeVec(v, f, N, ctx);
    for (int i = 0; i < N; ++i) out[i] = f[i];
  }
};
template <> struct Codec<Vector2> : VecCodec<2> {};
template <> struct Codec<Vector3> : VecCodec<3> {};
template <>
struct Codec<Vector4> {
  static void Decode(const json& v, Vector4& out, DecodeContext& ctx) {
    if (v.is_string()) {
      if (!detail::DecodeColorString(v.get<std::string>(), out)) ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      return;
    }
    if (v.is_array() && v.size() == 3) {  // RGB with opaque alpha
      float f[3] = {out[0], out[1], out[2]};
      detail::DecodeVec(v, f, 3, ctx);
      out = Vector4(f[0], f[1], f[2], 1.0f);
      return;
    }
    VecCodec<4>::Decode(v, out, ctx);
  }
};
template <>
struct Codec<Quaternion> {
  static void Decode(const json& v, Quaternion& out, DecodeContext& ctx) {
    float f[3] = {0, 0, 0};
    detail::DecodeVec(v, f, 3, ctx);
    out = EulerToQuaternion(Vector3(f[0], f[1], f[2]));
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Decode(const json& v, std::vector<T>& out, DecodeContext& ctx) {
    if (!v.is_array()) {
      ctx.Fail(std::string("expected an array, found ") + detail::JsonTypeName(v));
      return;
    }
    out.clear();
    out.resize(v.size());  // sized once: deferred references point into it
    for (size_t i = 0; i < v.size(); ++i) {
      DecodeContext::Scope s(ctx, i);
      Codec<T>::Decode(v[i], out[i], ctx);
    }
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneContext& c) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i], c);
  }
  template <class U>
  static void CopyValue(U& d, const U& s, const CloneContext& c) {
    if constexpr (requires { Codec<U>::Copy(d, s, c); }) Codec<U>::Copy(d, s, c);
    else d = s;
  }
};

template <class T>
struct Codec<Ref<T>> {
  static void Decode(const json& v, Ref<T>& out, DecodeContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string() || v.size() != 1) {
      ctx.Fail("expected a reference {\"ref\": \"Path/To/Object\"}");
      return;
    }
    if (!ctx.deferRef) {
      ctx.Fail("references to objects are not allowed here");
      return;
    }
    Ref<T>* target = &out;
    ctx.deferRef(v["ref"].get<std::string>(), [target](GameObject* go) -> bool {
      if (!go) return false;
      T* found = nullptr;
      if constexpr (std::is_same_v<T, GameObject>) found = go;
      else found = go->GetComponent<T>();
      if (!found) return false;
      *target = found;
      return true;
    }, ctx.pointer);
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneContext& c) {
    dst = static_cast<T*>(c.Remap(src.Get()));
  }
};

// Asset pointers: T* where T is a loadable asset type. Null in JSON is a null pointer.
template <class T>
struct Codec<T*> {
  static void Decode(const json& v, T*& out, DecodeContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string() || v.size() != 1) {
      ctx.Fail("expected an asset {\"asset\": \"path/under/assets\"}");
      return;
    }
    out = static_cast<T*>(LoadAssetForField(ctx.assets, typeid(T), v["asset"].get_ref<const std::string&>(), ctx));
  }
};

// Registered value records decode as JSON objects through their fields.
template <class T>
struct Codec<T, std::enable_if_t<std::is_class_v<T> && std::is_same_v<typename T::TiptoeReflected, T>>> {
  static void Decode(const json& v, T& out, DecodeContext& ctx) {
    static const TypeInfo* registered = nullptr;  // found once: types register before main
    if (!registered) registered = TypeRegistry::Instance().Find(typeid(T));
    if (!registered) {
      ctx.Fail("type is not registered");
      return;
    }
    registered->DecodeObject(&out, v, ctx);
  }
  static void Copy(T& dst, const T& src, const CloneContext& c) {
    dst = src;
    if (const TypeInfo* info = TypeRegistry::Instance().Find(typeid(T))) info->CopyFields(&dst, &src, c);
  }
};

template <class T>
void CopyField(T& dst, const T& src, const CloneContext& c) {
  if constexpr (requires { Codec<T>::Copy(dst, src, c); }) Codec<T>::Copy(dst, src, c);
  else dst = src;
}

template <class Owner>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& Field(const char* name, M Owner::*member) {
    FieldInfo f;
    f.name = name;
    f.decode = [member](void* o, const json& v, DecodeContext& ctx) { Codec<M>::Decode(v, static_cast<Owner*>(o)->*member, ctx); };
    f.copy = [member](void* d, const void* s, const CloneContext& c) {
      CopyField(static_cast<Owner*>(d)->*member, static_cast<const Owner*>(s)->*member, c);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A value reached through a getter and a setter (for members whose change has effects).
  template <class V, class G>
  TypeBuilder& Property(const char* name, G getter, void (Owner::*setter)(V)) {
    using Value = std::decay_t<V>;
    FieldInfo f;
    f.name = name;
    f.decode = [getter, setter](void* o, const json& v, DecodeContext& ctx) {
      auto* owner = static_cast<Owner*>(o);
      Value value = (owner->*getter)();
      const size_t before = ctx.errors ? ctx.errors->size() : 0;
      Codec<Value>::Decode(v, value, ctx);
      if (!ctx.errors || ctx.errors->size() == before) (owner->*setter)(value);
    };
    f.copy = [getter, setter](void* d, const void* s, const CloneContext&) {
      (static_cast<Owner*>(d)->*setter)((static_cast<const Owner*>(s)->*getter)());
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace detail {
template <class T, class Base>
TypeInfo& RegisterComponent(const char* name) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  info.baseType = typeid(Base);
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.makeComponent = [] { return std::unique_ptr<Component>(new T()); };
  return TypeRegistry::Instance().Add(std::move(info));
}
template <class T>
TypeInfo& RegisterStruct(const char* name, std::type_index base) {
  TypeInfo info;
  info.name = name;
  info.type = typeid(T);
  info.baseType = base;
  if constexpr (!std::is_abstract_v<T>) {
    info.makeStruct = [] { return static_cast<void*>(new T()); };
    info.destroyStruct = [](void* p) { delete static_cast<T*>(p); };
  }
  return TypeRegistry::Instance().Add(std::move(info));
}
void RegisterDataAssetLoader(std::type_index type);
}  // namespace detail

}  // namespace engine

#define TIPTOE_REFLECT_CAT2(a, b) a##b
#define TIPTOE_REFLECT_CAT(a, b) TIPTOE_REFLECT_CAT2(a, b)

// Registers a component type (with its base, whose fields it inherits) and its fields.
#define TIPTOE_COMPONENT(Type, BaseType)                                                          \
  static void TIPTOE_REFLECT_CAT(TiptoeReflect_, Type)(::engine::TypeBuilder<Type> & type);       \
  static const bool TIPTOE_REFLECT_CAT(g_tiptoeReflected_, Type) = [] {                            \
    ::engine::TypeBuilder<Type> b(::engine::detail::RegisterComponent<Type, BaseType>(#Type));      \
    TIPTOE_REFLECT_CAT(TiptoeReflect_, Type)(b);                                                  \
    return true;                                                                                  \
  }();                                                                                            \
  static void TIPTOE_REFLECT_CAT(TiptoeReflect_, Type)(::engine::TypeBuilder<Type> & type)

// A value record; the struct declares `using TiptoeReflected = Name;` so that fields of its
// type decode through the registry.
#define TIPTOE_STRUCT(Type)                                                                       \
  static void TIPTOE_REFLECT_CAT(TiptoeReflect_, Type)(::engine::TypeBuilder<Type> & type);       \
  static const bool TIPTOE_REFLECT_CAT(g_tiptoeReflected_, Type) = [] {                            \
    ::engine::TypeBuilder<Type> b(::engine::detail::RegisterStruct<Type>(#Type, typeid(void)));     \
    TIPTOE_REFLECT_CAT(TiptoeReflect_, Type)(b);                                                  \
    return true;                                                                                  \
  }();                                                                                            \
  static void TIPTOE_REFLECT_CAT(TiptoeReflect_, Type)(::engine::TypeBuilder<Type> & type)

// A data asset: a JSON file {"type": "Name", ...fields} under assets/, loaded once and shared.
#define TIPTOE_ASSET(Type)                                                                        \
  static void TIPTOE_REFLECT_CAT(TiptoeReflect_, Type)(::engine::TypeBuilder<Type> & type);       \
  static const bool TIPTOE_REFLECT_CAT(g_tiptoeReflected_, Type) = [] {                            \
    ::engine::TypeBuilder<Type> b(::engine::detail::RegisterStruct<Type>(#Type, typeid(void)));     \
    ::engine::detail::RegisterDataAssetLoader(typeid(Type));                                      \
    TIPTOE_REFLECT_CAT(TiptoeReflect_, Type)(b);                                                  \
    return true;                                                                                  \
  }();                                                                                            \
  static void TIPTOE_REFLECT_CAT(TiptoeReflect_, Type)(::engine::TypeBuilder<Type> & type)

#define TIPTOE_ENUM(Type, ...)                                                                    \
  static const bool TIPTOE_REFLECT_CAT(g_tiptoeEnum_, Type) = [] {                                 \
    ::engine::EnumRegistry::Instance().Add(typeid(Type), __VA_ARGS__);                             \
    return true;                                                                                  \
  }()
