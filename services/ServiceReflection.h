#pragma once
// Registers a component type of the service layer under its qualified name
// ("QuorvaneSDKSlim.StorageManager"), so that it never clashes with a game type of the same
// short name (the game and the service layer both have a GameManager). Use it inside the
// namespace, like TIPTOE_COMPONENT:
//   QUORVANE_COMPONENT(StorageManagerBase, engine::Behaviour) { type.Field(...); }
#include "engine/data/Reflection.h"

#define QUORVANE_COMPONENT(Type, BaseType)                                                            \
  static void TIPTOE_REFLECT_CAT(QuorvaneReflect_, Type)(::engine::TypeBuilder<Type> & type);         \
  static const bool TIPTOE_REFLECT_CAT(g_quorvaneReflected_, Type) = [] {                              \
    ::engine::TypeBuilder<Type> b(::engine::detail::RegisterComponent<Type, BaseType>("QuorvaneSDKSlim." #Type)); \
    TIPTOE_REFLECT_CAT(QuorvaneReflect_, Type)(b);                                                    \
    return true;                                                                                      \
  }();                                                                                                \
  static void TIPTOE_REFLECT_CAT(QuorvaneReflect_, Type)(::engine::TypeBuilder<Type> & type)

namespace QuorvaneSDKSlim {

// The scene-data field every service-layer single-instance component has.
template <class Owner>
void AddSingletonFields(::engine::TypeBuilder<Owner>& type) {
  type.template Field<bool>("DontDestroyLoad", &Owner::DontDestroyLoad);
}

}  // namespace QuorvaneSDKSlim
