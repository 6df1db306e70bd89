#pragma once
// Ref<T>: weak handle to a scene object or component. Reads as null once its object is
// destroyed; dereferencing a null Ref is a programming error caught by an assert.
#include <cassert>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: implicit, like assigning a reference
    if (object) {
      const Object* o = object;
      slot_ = o->RegistrySlot();
      generation_ = o->RegistryGeneration();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(ObjectRegistry::Instance().Resolve(slot_, generation_));
  }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferenced a null or destroyed Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Two handles are equal when they name the same object (two dead handles compare by slot).
  bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }

  // Refers to no object at all (not merely a destroyed one).
  bool IsUnset() const { return generation_ == 0; }
  uint64_t Key() const { return (uint64_t(slot_) << 32) | generation_; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0 = null
};

// Downcasting a handle (the Ref form of dynamic_cast).
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<uint64_t>()(r.Key()); }
};
