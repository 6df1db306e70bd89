#pragma once
// Event<Args...>: an ordered multicast list, matched like a delegate by owner and handler.
//  - Add(owner, &T::Handler) appends; Remove(owner, &T::Handler) removes the first match.
//  - Raise calls the list as it was when the raise began (handlers added or removed meanwhile
//    take effect from the next raise), skips handlers whose owner has been destroyed, and does
//    nothing on an empty list. Raising allocates nothing; only changing the list does.
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <class T>
  void Add(T* owner, void (T::*handler)(Args...)) {
    Entry e = MakeEntry(owner, handler);
    Mutable().push_back(std::move(e));
  }
  template <class T>
  void Remove(T* owner, void (T::*handler)(Args...)) {
    const Entry probe = MakeEntry(owner, handler);
    if (!list_) return;
    for (size_t i = 0; i < list_->size(); ++i) {
      const Entry& e = (*list_)[i];
      if (e.owner == probe.owner && e.method == probe.method) {
        auto& l = Mutable();
        l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  // A free callback kept under an owner; removed with RemoveOwner. A null owner never expires.
  template <class T>
  void AddCallback(T* owner, std::function<void(Args...)> fn) {
    Entry e;
    e.owner = owner;
    SetLife(e, owner);
    e.callback = std::move(fn);
    Mutable().push_back(std::move(e));
  }
  void RemoveOwner(const void* owner) {
    if (!list_) return;
    auto& l = Mutable();
    std::erase_if(l, [&](const Entry& e) { return e.owner == owner; });
  }
  void Clear() { list_.reset(); }
  bool Empty() const { return !list_ || list_->empty(); }
  size_t Count() const { return list_ ? list_->size() : 0; }

  void Raise(Args... args) const {
    if (!list_ || list_->empty()) return;
    const std::shared_ptr<const List> snapshot = list_;  // keeps this raise's list alive
    for (const Entry& e : *snapshot) {
      if (e.tracked && !ObjectRegistry::Instance().Resolve(e.slot, e.generation)) continue;
      if (e.callback) e.callback(args...);
      else e.thunk(const_cast<void*>(e.owner), e.method, args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct MethodBytes {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};
    bool operator==(const MethodBytes& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
  };
  struct Entry {
    const void* owner = nullptr;
    bool tracked = false;  // owner is an engine Object whose destruction we can see
    uint32_t slot = 0, generation = 0;
    MethodBytes method;
    void (*thunk)(void*, const MethodBytes&, Args...) = nullptr;
    std::function<void(Args...)> callback;
  };
  using List = std::vector<Entry>;

  template <class T>
  static void SetLife(Entry& e, T* owner) {
    if constexpr (std::is_base_of_v<Object, T>) {
      if (owner) {
        const Object* o = owner;
        e.tracked = true;
        e.slot = o->RegistrySlot();
        e.generation = o->RegistryGeneration();
      }
    }
  }
  template <class T>
  static Entry MakeEntry(T* owner, void (T::*handler)(Args...)) {
    using M = void (T::*)(Args...);
    static_assert(sizeof(M) <= sizeof(MethodBytes::bytes));
    Entry e;
    e.owner = owner;
    SetLife(e, owner);
    std::memcpy(e.method.bytes, &handler, sizeof(M));
    e.thunk = [](void* o, const MethodBytes& mb, Args... a) {
      M m;
      std::memcpy(&m, mb.bytes, sizeof(M));
      (static_cast<T*>(o)->*m)(a...);
    };
    return e;
  }
  // Copy-on-write: a raise in progress keeps its own snapshot.
  List& Mutable() {
    if (!list_) list_ = std::make_shared<List>();
    else if (list_.use_count() > 1) list_ = std::make_shared<List>(*list_);
    return *list_;
  }

  std::shared_ptr<List> list_;
};

}  // namespace engine
