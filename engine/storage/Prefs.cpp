/*
 * Forwards static calls to one process-wide store and has the running runtime commit the writes.
 * Each write calls HookIntoFrame before it reaches the store; reads go straight through. Current
 * owns the store, and g_hooked remembers which runtime already has the commit module.
 */
#include "engine/storage/Prefs.h"

#include "engine/core/Runtime.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/PrefsFrameCommit.h"

namespace engine {

namespace {

// Built on the first call, so it works even during static initialization; Use keeps it non-null,
// which Store relies on.
std::unique_ptr<KeyValueStore>& Current() {
  static std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryKeyValueStore>();
  return store;
}

// The runtime whose frame commits our writes; compared, never dereferenced when stale
// (PrefsFrameCommit clears it before its runtime ends).
Runtime* g_hooked = nullptr;

}  // namespace

KeyValueStore& Prefs::Store() { return *Current(); }

void Prefs::Use(std::unique_ptr<KeyValueStore> store) {
  if (!store) store = std::make_unique<MemoryKeyValueStore>();
  // The old store commits in its destructor, before the new one takes over.
  Current() = std::move(store);
}

void Prefs::HookIntoFrame() {
  // Without a runtime the write still reaches the store, but no frame commits it; the next write
  // tries the hook again.
  if (!Runtime::HasCurrent()) return;
  Runtime* runtime = &Runtime::Current();
  if (runtime == g_hooked) return;
  runtime->Require<PrefsFrameCommit>();
  g_hooked = runtime;
}

// A new runtime could get the old one's address and would then seem hooked already, so the pointer
// must be forgotten.
void Prefs::Unhook() { g_hooked = nullptr; }

int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }

void Prefs::SetInt(std::string_view key, int value) {
  HookIntoFrame();
  Store().SetInt(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
  HookIntoFrame();
  Store().SetFloat(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
  HookIntoFrame();
  Store().SetString(key, value);
}
void Prefs::DeleteKey(std::string_view key) {
  HookIntoFrame();
  Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
  HookIntoFrame();
  Store().DeleteAll();
}

bool Prefs::Save() { return Store().Commit(); }

}  // namespace engine
