#pragma once
// The running engine: scene, clocks, behaviour lists, coroutines, deferred destruction and the
// modules (physics, input, UI, navigation, tweens, store ...) that hook into the frame.
//
// One frame (Step):
//  1. clocks advance        2. main-thread queue     3. fixed steps: FixedUpdate, modules' FixedStep
//  4. input, UI pointers    5. Update                 6. navigation
//  7. coroutines            8. tweens, delayed calls  9. LateUpdate
// 10. delayed and deferred destruction, scene load   11. modules' EndOfFrame (store commit)
// Drawing, in the app, follows Step. Pending Starts run before phases 3, 4, 5 and 9.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

class Behaviour;

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // The frame's calls. The empty defaults note that the call is not overridden, so the frame
  // stops making it (an override must not call these).
  // Called at the start of a frame, just before the completions posted by other threads run.
  virtual void BeforeCompletions() { idleCalls_ |= 1u << kBeforeCompletionsCall; }
  virtual void FixedStep(float fixedDeltaTime) { idleCalls_ |= 1u << kFixedStepCall; }
  virtual void SampleInput() { idleCalls_ |= 1u << kSampleInputCall; }
  virtual void PointerEvents() { idleCalls_ |= 1u << kPointerEventsCall; }
  virtual void Navigate(float deltaTime) { idleCalls_ |= 1u << kNavigateCall; }
  virtual void AdvanceTweens() { idleCalls_ |= 1u << kAdvanceTweensCall; }
  virtual void EndOfFrame() { idleCalls_ |= 1u << kEndOfFrameCall; }
  // Called before the scene's objects are torn down when the runtime ends.
  virtual void Shutdown() {}

 private:
  friend class Runtime;
  enum Call : uint8_t {
    kBeforeCompletionsCall, kFixedStepCall, kSampleInputCall, kPointerEventsCall, kNavigateCall, kAdvanceTweensCall,
    kEndOfFrameCall, kCallCount
  };
  uint8_t idleCalls_ = 0;  // calls found at their empty default
};

struct TimeState {
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float fixedDeltaTime = 0.02f;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  double realtime = 0;
  double fixedAccumulator = 0;
  int frameCount = 0;
  bool inFixedStep = false;
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  // Runs one frame after `realDeltaSeconds` of the driving clock.
  void Step(float realDeltaSeconds);
  // Steps frames of `frameSeconds` until `seconds` of the driving clock have passed.
  void Advance(float seconds, float frameSeconds = 1.0f / 60.0f);

  Scene& scene() { return scene_; }
  TimeState& time() { return time_; }
  MainThreadQueue& mainThread() { return mainThread_; }

  template <class T> T* Module() const {
    const size_t slot = ModuleSlot<T>();
    return slot < modules_.size() ? static_cast<T*>(modules_[slot]) : nullptr;
  }
  // The module of type T, made on first use.
  template <class T> T& Require() {
    if (T* m = Module<T>()) return *m;
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    AddModule(ModuleSlot<T>(), std::move(owned));
    return *raw;
  }

  // Reloads the scene at the end of this frame: roots not marked DontDestroyOnLoad are
  // destroyed, then `loader` builds the scene again.
  void LoadScene(std::function<void()> loader);

  // Internal: lifecycle bookkeeping used by GameObject and Behaviour.
  void RegisterBehaviour(Behaviour* b);
  // Puts a behaviour that has just become enabled and active back into the phase lists it left.
  void Relist(Behaviour* b);
  void QueueStart(Behaviour* b);
  void QueueDestroy(Object* target, float delaySeconds);
  int StartCoroutine(Behaviour* owner, Coroutine coroutine);
  void StopCoroutine(Behaviour* owner, int id);
  void StopCoroutines(Behaviour* owner);
  // Destroys everything now (tests and shutdown).
  void DestroyAllImmediate();
  size_t LiveCoroutines() const { return coroutines_.size(); }

 private:
  struct CoroutineEntry {
    Ref<Behaviour> owner;
    int id;
    Coroutine::Handle handle;
  };
  // A phase list's entry: the behaviour and its registration number, which keeps the list in
  // registration order when a behaviour comes back.
  struct PhaseEntry {
    Ref<Behaviour> behaviour;
    uint64_t order;
  };
  struct DelayedDestroy {
    uint32_t slot, generation;
    double at;
  };
  // Each module type gets a small number on its first look-up, so finding a module is an indexed
  // load rather than a hash of its type's name (modules are looked up many times a frame).
  static size_t NewModuleSlot();
  template <class T> static size_t ModuleSlot() {
    static const size_t slot = NewModuleSlot();
    return slot;
  }
  void AddModule(size_t slot, std::unique_ptr<EngineModule> module);
  void RunPendingStarts();
  // The per-frame calls, numbered as Behaviour's idle bits (1 << phase).
  enum Phase : uint8_t { kFixedUpdatePhase = 0, kUpdatePhase = 1, kLateUpdatePhase = 2, kPhaseCount = 3 };
  template <class F> void ForEachBehaviour(Phase phase, F&& call);
  template <class F> void ForEachModule(EngineModule::Call which, F&& call);
  void RunCoroutines();
  bool ResumeReady(CoroutineEntry& e);
  void FlushDestruction();
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* component);

  Scene scene_;
  TimeState time_;
  MainThreadQueue mainThread_;
  std::vector<std::unique_ptr<EngineModule>> moduleOrder_;
  std::vector<EngineModule*> modules_;  // by module slot; null where that type has none
  // Per frame call, in the order of creation: the modules that may override it (those at the empty
  // default leave the list the first time).
  std::vector<EngineModule*> moduleCalls_[EngineModule::kCallCount];
  // Per phase, in registration order: the behaviours that may be called in it (those gone, disabled,
  // inactive or at the empty default leave as a walk passes them; Relist brings them back).
  std::vector<PhaseEntry> phaseBehaviours_[kPhaseCount];
  uint64_t registrations_ = 0;
  uint64_t listResets_ = 0;  // grows when the lists are emptied or shortened outside a walk
  int walkingPhase_ = -1;    // the phase being walked, and where the walk stands in its list
  size_t walkIndex_ = 0;
  std::vector<Ref<Behaviour>> pendingStarts_;
  std::vector<Ref<Behaviour>> startsRunning_;
  std::vector<CoroutineEntry> coroutines_;
  int nextCoroutineId_ = 1;
  int runningId_ = 0;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::pair<uint32_t, uint32_t>> destroyQueue_;  // registry slot, generation
  std::function<void()> pendingSceneLoad_;
  Runtime* previous_ = nullptr;
};

template <class T> T* FindObjectOfType(bool includeInactive) {
  return Runtime::Current().scene().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
  return Runtime::Current().scene().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
