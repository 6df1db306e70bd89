#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime() : previous_(g_current) { g_current = this; }

Runtime::~Runtime() {
  for (auto it = moduleOrder_.rbegin(); it != moduleOrder_.rend(); ++it) (*it)->Shutdown();
  DestroyAllImmediate();
  for (auto& c : coroutines_)
    if (c.handle) c.handle.destroy();
  coroutines_.clear();
  for (auto& list : moduleCalls_) list.clear();
  while (!moduleOrder_.empty()) moduleOrder_.pop_back();  // reverse order of creation
  modules_.clear();
  g_current = previous_;
}

Runtime& Runtime::Current() {
  assert(g_current && "no engine Runtime exists");
  return *g_current;
}
bool Runtime::HasCurrent() { return g_current != nullptr; }

size_t Runtime::NewModuleSlot() {
  static size_t count = 0;
  return count++;
}

void Runtime::AddModule(size_t slot, std::unique_ptr<EngineModule> module) {
  if (modules_.size() <= slot) modules_.resize(slot + 1, nullptr);
  modules_[slot] = module.get();
  for (auto& list : moduleCalls_) list.push_back(module.get());
  moduleOrder_.push_back(std::move(module));
}

template <class F>
void Runtime::ForEachModule(EngineModule::Call which, F&& call) {
  // A module made during the walk is called in it too (it joins the end of the list).
  std::vector<EngineModule*>& list = moduleCalls_[which];
  const uint8_t idleBit = uint8_t(1u << which);
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    EngineModule* m = list[i];
    if (m->idleCalls_ & idleBit) continue;
    list[kept++] = m;
    call(m);
  }
  list.resize(kept);
}

void Runtime::RegisterBehaviour(Behaviour* b) {
  b->registration_ = registrations_++;
  b->listedPhases_ = Behaviour::kAllPhases;
  for (auto& list : phaseBehaviours_) list.push_back(PhaseEntry{b, b->registration_});
}

void Runtime::Relist(Behaviour* b) {
  const uint8_t missing = uint8_t(Behaviour::kAllPhases & ~(b->listedPhases_ | b->idlePhases_ | b->pausedPhases_));
  if (!missing) return;
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    const uint8_t bit = uint8_t(1u << phase);
    if (!(missing & bit)) continue;
    std::vector<PhaseEntry>& list = phaseBehaviours_[phase];
    auto at = std::lower_bound(list.begin(), list.end(), b->registration_,
                               [](const PhaseEntry& e, uint64_t order) { return e.order < order; });
    const size_t index = size_t(at - list.begin());
    list.insert(at, PhaseEntry{b, b->registration_});
    b->listedPhases_ |= bit;
    // Back in a list being walked: ahead of the walk it is called this time, behind it not.
    if (phase == walkingPhase_ && index <= walkIndex_) ++walkIndex_;
  }
}
void Runtime::QueueStart(Behaviour* b) { pendingStarts_.emplace_back(b); }

void Runtime::RunPendingStarts() {
  // Starts may create objects whose Starts are due before the same phase: loop until quiet.
  for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
    startsRunning_.swap(pendingStarts_);
    for (const Ref<Behaviour>& r : startsRunning_) {
      Behaviour* b = r.Get();
      if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
      b->started_ = true;
      b->Start();
    }
    startsRunning_.clear();
  }
}

template <class F>
void Runtime::ForEachBehaviour(Phase phase, F&& call) {
  // Each phase keeps its own list in registration order. Behaviours that are gone, disabled, on an
  // inactive object, paused or at the phase's empty default leave it as the walk passes them (Relist puts
  // them back in their place when they are enabled and active again); behaviours registered during
  // the walk wait for the next one.
  static_assert(Behaviour::kIdleFixedUpdate == 1u << kFixedUpdatePhase && Behaviour::kIdleUpdate == 1u << kUpdatePhase &&
                Behaviour::kIdleLateUpdate == 1u << kLateUpdatePhase);
  std::vector<PhaseEntry>& list = phaseBehaviours_[phase];
  const uint8_t bit = uint8_t(1u << phase);
  const uint64_t registeredBefore = registrations_;
  const uint64_t resets = listResets_;
  bool left = false;
  walkingPhase_ = phase;
  for (walkIndex_ = 0; walkIndex_ < list.size() && list[walkIndex_].order < registeredBefore; ++walkIndex_) {
    PhaseEntry& entry = list[walkIndex_];
    Behaviour* b = entry.behaviour.Get();
    if (!b || ((b->idlePhases_ | b->pausedPhases_) & bit) || !b->enabled_ || !b->gameObject()->activeInHierarchy()) {
      if (b) b->listedPhases_ &= uint8_t(~bit);
      entry.behaviour = nullptr;
      left = true;
      continue;
    }
    if (b->started_) {
      call(b);
      if (listResets_ != resets) {  // everything was destroyed during the call
        walkingPhase_ = -1;
        return;
      }
    }
  }
  walkingPhase_ = -1;
  if (left) std::erase_if(list, [](const PhaseEntry& e) { return e.behaviour.IsUnset(); });
}

void Runtime::Step(float realDelta) {
  TimeState& t = time_;
  // 1. clocks
  if (realDelta < 0) realDelta = 0;
  t.realtime += realDelta;
  t.unscaledDeltaTime = std::min(realDelta, t.maximumDeltaTime);
  t.deltaTime = t.unscaledDeltaTime * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += t.unscaledDeltaTime;
  ++t.frameCount;

  // 2. completions from other threads
  ForEachModule(EngineModule::kBeforeCompletionsCall, [](EngineModule* m) { m->BeforeCompletions(); });
  mainThread_.Drain();

  // 3. fixed steps
  t.fixedAccumulator += t.deltaTime;
  const float savedDelta = t.deltaTime;
  while (t.fixedDeltaTime > 0 && t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;
    RunPendingStarts();
    ForEachBehaviour(kFixedUpdatePhase, [](Behaviour* b) { b->FixedUpdate(); });
    ForEachModule(EngineModule::kFixedStepCall, [&t](EngineModule* m) { m->FixedStep(t.fixedDeltaTime); });
    t.inFixedStep = false;
  }
  t.deltaTime = savedDelta;

  // 4. input and UI pointer events
  RunPendingStarts();
  ForEachModule(EngineModule::kSampleInputCall, [](EngineModule* m) { m->SampleInput(); });
  ForEachModule(EngineModule::kPointerEventsCall, [](EngineModule* m) { m->PointerEvents(); });

  // 5. Update
  RunPendingStarts();
  ForEachBehaviour(kUpdatePhase, [](Behaviour* b) { b->Update(); });

  // 6. navigation
  ForEachModule(EngineModule::kNavigateCall, [&t](EngineModule* m) { m->Navigate(t.deltaTime); });

  // 7. coroutines
  RunCoroutines();

  // 8. tweens and delayed calls
  ForEachModule(EngineModule::kAdvanceTweensCall, [](EngineModule* m) { m->AdvanceTweens(); });

  // 9. LateUpdate
  RunPendingStarts();
  ForEachBehaviour(kLateUpdatePhase, [](Behaviour* b) { b->LateUpdate(); });

  // 10. destruction and scene load
  FlushDestruction();
  if (pendingSceneLoad_) {
    auto loader = std::move(pendingSceneLoad_);
    pendingSceneLoad_ = nullptr;
    for (auto& r : scene_.roots_)
      if (!r->dontDestroyOnLoad_) QueueDestroy(r.get(), 0);
    FlushDestruction();
    loader();
  }

  // 11. end of frame (store commit)
  ForEachModule(EngineModule::kEndOfFrameCall, [](EngineModule* m) { m->EndOfFrame(); });
}

void Runtime::Advance(float seconds, float frameSeconds) {
  const int frames = std::max(1, int(seconds / frameSeconds + 0.5f));
  for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void Runtime::LoadScene(std::function<void()> loader) { pendingSceneLoad_ = std::move(loader); }

// ---- coroutines ----

int Runtime::StartCoroutine(Behaviour* owner, Coroutine coroutine) {
  Coroutine::Handle h = coroutine.Release();
  if (!h) return 0;
  if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    Log::Warning("StartCoroutine: '{}' is inactive; the coroutine does not run", owner ? owner->name() : "?");
    h.destroy();
    return 0;
  }
  const int id = nextCoroutineId_++;
  coroutines_.push_back(CoroutineEntry{Ref<Behaviour>(owner), id, h});
  ResumeReady(coroutines_.back());  // runs to the first wait
  return id;
}

// Resumes one entry. The vector may grow while the coroutine runs, so the entry is found again by
// id afterwards.
bool Runtime::ResumeReady(CoroutineEntry& entry) {
  const int id = entry.id;
  Coroutine::Handle h = entry.handle;
  h.promise().wait = WaitState{};
  const int outer = runningId_;
  runningId_ = id;
  h.resume();
  runningId_ = outer;
  auto it = std::find_if(coroutines_.begin(), coroutines_.end(), [&](const CoroutineEntry& e) { return e.id == id; });
  if (it == coroutines_.end()) return false;
  if (it->handle == nullptr) {  // stopped while it ran: destroy it now that it is suspended
    h.destroy();
    return false;
  }
  if (h.done()) {
    h.destroy();
    it->handle = nullptr;
    return false;
  }
  return true;
}

void Runtime::RunCoroutines() {
  const size_t n = coroutines_.size();
  const int frame = time_.frameCount;
  for (size_t i = 0; i < n && i < coroutines_.size(); ++i) {
    CoroutineEntry& e = coroutines_[i];
    if (!e.handle) continue;
    Behaviour* owner = e.owner.Get();
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      e.handle.destroy();
      e.handle = nullptr;
      continue;
    }
    WaitState& w = e.handle.promise().wait;
    if (w.frame >= frame) continue;  // a wait never ends in the frame it began
    bool ready = false;
    switch (w.kind) {
      case WaitKind::None:
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::ScaledSeconds: ready = time_.time + 1e-9 >= w.until; break;
      case WaitKind::RealSeconds: ready = time_.realtime + 1e-9 >= w.until; break;
      case WaitKind::Until: ready = !w.predicate || w.predicate(); break;
    }
    if (ready) ResumeReady(coroutines_[i]);
  }
  std::erase_if(coroutines_, [](const CoroutineEntry& e) { return e.handle == nullptr; });
}

void Runtime::StopCoroutine(Behaviour* owner, int id) {
  for (auto& e : coroutines_)
    if (e.id == id && e.owner == Ref<Behaviour>(owner) && e.handle) {
      if (e.id == runningId_) {
        e.handle = nullptr;  // it is the running one; ResumeReady destroys it
      } else {
        e.handle.destroy();
        e.handle = nullptr;
      }
    }
}

void Runtime::StopCoroutines(Behaviour* owner) {
  for (auto& e : coroutines_)
    if (e.handle && e.owner == Ref<Behaviour>(owner)) StopCoroutine(owner, e.id);
}

// ---- destruction ----

void Runtime::QueueDestroy(Object* target, float delaySeconds) {
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({target->RegistrySlot(), target->RegistryGeneration(), time_.time + delaySeconds});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    if (go->destroyQueued_) return;
    go->destroyQueued_ = true;
  }
  destroyQueue_.emplace_back(target->RegistrySlot(), target->RegistryGeneration());
}

void Runtime::FlushDestruction() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (time_.time + 1e-9 >= delayedDestroys_[i].at) {
      if (Object* o = ObjectRegistry::Instance().Resolve(delayedDestroys_[i].slot, delayedDestroys_[i].generation))
        QueueDestroy(o, 0);
      delayedDestroys_.erase(delayedDestroys_.begin() + std::ptrdiff_t(i));
    } else {
      ++i;
    }
  }
  bool destroyedAny = false;
  // OnDestroy may destroy more: keep flushing until the queue is empty.
  while (!destroyQueue_.empty()) {
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto [slot, gen] : batch) {
      Object* o = ObjectRegistry::Instance().Resolve(slot, gen);
      if (!o) continue;  // already gone with its parent
      destroyedAny = true;
      if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(go);
      else DestroyComponentNow(static_cast<Component*>(o));
    }
  }
  if (destroyedAny)
    for (auto& list : phaseBehaviours_)
      if (std::erase_if(list, [](const PhaseEntry& e) { return !e.behaviour; })) ++listResets_;
}

namespace {
void CallOnDestroy(GameObject& o) {
  for (size_t i = 0; i < o.components().size(); ++i)
    if (auto* b = AsBehaviour(o.components()[i].get())) {
      if (b->HasAwoken()) b->OnDestroy();
    }
  for (size_t i = 0; i < o.children().size(); ++i) CallOnDestroy(*o.children()[i]);
}
}  // namespace

void Runtime::DestroyNow(GameObject* object) {
  object->SetActive(false);  // OnDisable on the subtree, coroutines stopped
  CallOnDestroy(*object);
  std::unique_ptr<GameObject> owned = object->DetachFromParent();
  owned.reset();  // every Ref to the subtree reads as null from here on
}

void Runtime::DestroyComponentNow(Component* component) {
  GameObject* go = component->gameObject();
  if (auto* b = AsBehaviour(component)) {
    StopCoroutines(b);
    if (b->enabledCalled_) {
      b->enabledCalled_ = false;
      b->OnDisable();
    }
    if (b->awoken_) b->OnDestroy();
  }
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == component) {
      list.erase(it);
      break;
    }
}

void Runtime::DestroyAllImmediate() {
  for (int round = 0; round < 8 && !scene_.roots_.empty(); ++round) {
    for (auto& r : scene_.roots_) QueueDestroy(r.get(), 0);
    FlushDestruction();
  }
  delayedDestroys_.clear();
  pendingStarts_.clear();
  for (auto& list : phaseBehaviours_) list.clear();
  ++listResets_;
}

}  // namespace engine
