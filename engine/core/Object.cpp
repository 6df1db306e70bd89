/*
 * Gives each object an id and a registry slot at construction, and frees the slot at destruction.
 * Freed slots are reused last in, first out, under a raised generation, so handles to the former
 * occupant stop matching.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
InstanceId g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++) { ObjectRegistry::Instance().Register(this, slot_, generation_); }
Object::~Object() { ObjectRegistry::Instance().Unregister(slot_); }

constinit ObjectRegistry ObjectRegistry::instance_;

void ObjectRegistry::Register(Object* object, uint32_t& slot, uint32_t& generation) {
  if (free_.empty()) {
    slots_.push_back(Slot{});
    slot = static_cast<uint32_t>(slots_.size() - 1);
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  slots_[slot].object = object;
  // A new slot starts at 1; a reused one carries the value that Unregister raised.
  generation = slots_[slot].generation;
}

void ObjectRegistry::Unregister(uint32_t slot) {
  Slot& s = slots_[slot];
  s.object = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;  // zero is reserved for the null handle
  free_.push_back(slot);
}

}  // namespace engine
