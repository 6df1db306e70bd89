#pragma once
// Base of everything that lives in a scene: game objects and their components.
// Each object has a unique InstanceId and a slot in the registry that Ref<T> handles check.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

using InstanceId = int32_t;

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  InstanceId GetInstanceID() const { return instanceId_; }
  uint32_t RegistrySlot() const { return slot_; }
  uint32_t RegistryGeneration() const { return generation_; }

 private:
  InstanceId instanceId_;
  uint32_t slot_;
  uint32_t generation_;
};

// Slot map with generations: a Ref stores {slot, generation} and reads as null as soon as
// its object is gone, at the cost of one indexed load.
class ObjectRegistry {
 public:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  // Inline and constant-initialised: every Ref read goes through here, and objects made by static
  // initialisers of any file find it ready (it is also destroyed after every such object).
  static ObjectRegistry& Instance() { return instance_; }

  void Register(Object* object, uint32_t& slot, uint32_t& generation);
  void Unregister(uint32_t slot);
  Object* Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.object : nullptr;
  }
  size_t LiveCount() const { return slots_.size() - free_.size(); }

 private:
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  static ObjectRegistry instance_;
};

}  // namespace engine
