#pragma once
// A Ref to a component of a type from a module above the game layer (see RegisteredComponents),
// for the game layer's scene-data fields. In data it is written like any reference,
// {"ref": "Path/To/Object"}, and takes the object's component of that registered type.
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "game/RegisteredComponents.h"

template <class T>
class RegisteredRef : public engine::Ref<T> {
 public:
  using engine::Ref<T>::Ref;
  RegisteredRef() = default;
  RegisteredRef(const engine::Ref<T>& other) : engine::Ref<T>(other) {}  // NOLINT: same handle
};

namespace engine {

template <class T>
struct Codec<RegisteredRef<T>> {
  static void Decode(const json& v, RegisteredRef<T>& out, DecodeContext& ctx) {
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
    RegisteredRef<T>* target = &out;
    ctx.deferRef(v["ref"].get<std::string>(), [target](GameObject* go) -> bool {
      T* found = go ? RegisteredComponents::Get<T>(*go) : nullptr;
      if (!found) return false;
      *target = found;
      return true;
    }, ctx.pointer);
  }
  static void Copy(RegisteredRef<T>& dst, const RegisteredRef<T>& src, const CloneContext& c) {
    dst = static_cast<T*>(c.Remap(src.Get()));
  }
};

}  // namespace engine
