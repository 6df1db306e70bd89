// The player module's frame costs.
//  - BM_FrameDesignedLevel: one whole frame of the busiest designed level (level 6: five modules,
//    seven guards) with the game running and the character walking behind its trail (the pointer
//    held and let go in turn, no guard able to catch it): patrols, every vision cone's scan and
//    mesh, the trail's marks, physics, navigation, tweens, presentation. At least 10,000 frames;
//    reports the share of the 16.7 ms budget of a 60 Hz frame and the heap allocations per frame.
//  - BM_FrameLevelEnd: one whole frame of level 6 once it is completed: the explosion stream over
//    the area at its end, the character walking to the finish line, and a falling object dropped
//    into the stream every second, breaking apart and sinking. Reports the allocations per frame
//    (explosions are new copies of their templates).
//  - BM_FieldOfView: one cone's detection (the player in its radius behind a wall) and the rebuild
//    of its mesh, with walls cutting it (the guard turning a tenth of a degree each time).
//  - BM_FrameGuards/N: whole frames of a walled corridor watched by N turning cones (1, 8, 32,
//    128), so the cost of each further guard shows ("us_per_guard" is the frame over N).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneFile.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Application.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "game/GameManager.h"
#include "game/LevelModifier.h"
#include "player/FieldOfView.h"
#include "player/FootPrinter.h"
#include "player/PlayerMovement.h"
#include "weapons/ExplosionSpawner.h"
#include "weapons/FallingObject.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {
constexpr double kBudgetSeconds = 1.0 / 60.0;

void ReportFrame(benchmark::State& state, double seconds, long allocations) {
  const double iterations = double(std::max<int64_t>(1, state.iterations()));
  state.counters["allocs_per_frame"] = double(allocations) / iterations;
  state.counters["budget_share_pct"] = seconds / iterations / kBudgetSeconds * 100.0;
}

bool LoadPhysicsSettings() {
  DataErrors problems;
  const auto* physics = AssetDatabase::Default().Load<PhysicsSettings>("config/physics_settings.json", problems);
  if (!physics) return false;
  physics->Apply("config/physics_settings.json", problems);
  return problems.empty();
}

// The main scene with the player rig, the camera and the governor (added from their templates
// when the scene does not hold them yet).
bool LoadMainScene() {
  DataErrors problems;
  if (!LoadSceneFile("scenes/main.json", problems)) return false;
  if (PlayerMovement::Instance()) return true;
  for (const char* path : {"templates/player/physics_governor.json", "templates/player/camera.json",
                           "templates/player/player.json"})
    if (const auto* t = AssetDatabase::Default().Load<Template>(path, problems)) Instantiate(t);
  return PlayerMovement::Instance() != nullptr;
}
// The headless audio backend keeps a growing record of every sound for tests; a frame on a phone
// has no such list, so the frame benchmarks leave it empty.
void KeepNoAudioRecords(Runtime& runtime) {
  if (RecordingAudioBackend* recording = runtime.Require<AudioSystem>().recording()) recording->keepRecords = false;
}

// Holds the pointer 1.2 s and lets go for 0.8 s, over and over: the character walks towards its
// next hide point behind a fresh trail, runs back, and walks again, without ever getting far.
class WalkingFinger {
 public:
  WalkingFinger() { InputSystem::Current().SetScreenSize(1080, 1920); }
  void Frame(int frame) {
    const int phase = frame % kCycleFrames;
    if (phase == 0) InputSystem::Current().PointerDown(kPointer, Vector2(540, 960));
    if (phase == kHoldFrames) InputSystem::Current().PointerUp(kPointer, Vector2(540, 960));
  }

 private:
  static constexpr int kPointer = 1;
  static constexpr int kHoldFrames = 72;
  static constexpr int kCycleFrames = 120;
};
constexpr int kWalkWarmUpFrames = 600;

// The shipped main scene on a fresh store whose best level is `level`, loaded and past the splash
// overlay; the game manager, or null (the state then says why).
GameManager* LoadMainSceneAtLevel(Runtime& runtime, benchmark::State& state, int level) {
  Prefs::SetInt("HighScoreLevel", level);
  Prefs::SetInt(Application::identifier(), level - 1);
  KeepNoAudioRecords(runtime);
  if (!LoadPhysicsSettings() || !LoadMainScene()) {
    state.SkipWithError("the main scene did not load");
    return nullptr;
  }
  runtime.Advance(5.0f);
  return GameManager::Instance();
}
}  // namespace

static void BM_FrameDesignedLevel(benchmark::State& state) {
  Prefs::Use(std::make_unique<MemoryKeyValueStore>());
  Application::Reset();
  {
    Runtime runtime;
    GameManager* gm = LoadMainSceneAtLevel(runtime, state, 6);
    if (!gm || !gm->LevelModifier()) {
      state.SkipWithError("no level");
      return;
    }
    gm->GameConfiguration->GodMode = true;  // walking on whatever the guards see
    gm->GameStart();
    WalkingFinger finger;
    for (int frame = 0; frame < kWalkWarmUpFrames; ++frame) {  // the trail's pool at its size
      finger.Frame(frame);
      runtime.Step(1.0f / 60.0f);
    }
    int cones = 0;
    for (FieldOfView* cone : FindObjectsOfType<FieldOfView>(false)) cones += cone->isActiveAndEnabled() ? 1 : 0;
    const Vector3 from = PlayerMovement::Instance()->transform()->position();
    float walked = 0;
    size_t marks = 0;
    const std::vector<FootPrinter*> trails = FindObjectsOfType<FootPrinter>(false);
    const long before = testsupport::Allocations();
    double seconds = 0;
    int frame = kWalkWarmUpFrames;
    for (auto _ : state) {
      finger.Frame(frame++);
      const auto start = std::chrono::steady_clock::now();
      runtime.Step(1.0f / 60.0f);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      walked = std::max(walked, glm::distance(PlayerMovement::Instance()->transform()->position(), from));
      for (const FootPrinter* trail : trails) marks = std::max(marks, trail->m_FootSprites.size());
    }
    ReportFrame(state, seconds, testsupport::Allocations() - before);
    state.counters["cones"] = cones;
    state.counters["walked_units"] = walked;
    state.counters["trail_marks"] = double(marks);  // the longest trail printed
    state.counters["still_running"] = gm->GameState() == GameState::GAMESTARTED ? 1 : 0;
    runtime.DestroyAllImmediate();
  }
  Prefs::Use(nullptr);
}
BENCHMARK(BM_FrameDesignedLevel)->Unit(benchmark::kMicrosecond)->Iterations(12000);

static void BM_FrameLevelEnd(benchmark::State& state) {
  Prefs::Use(std::make_unique<MemoryKeyValueStore>());
  Application::Reset();
  {
    Runtime runtime;
    GameManager* gm = LoadMainSceneAtLevel(runtime, state, 6);
    LevelModifier* level = gm ? gm->LevelModifier() : nullptr;
    if (!level || !level->m_ExplosiveArea) {
      state.SkipWithError("no level with an explosion area");
      return;
    }
    const auto& debris = gm->GameCalibration().FallingObjectPrefabs;
    const Vector3 dropAt = level->m_ExplosiveArea->m_AreaEffect->position();
    gm->GameStart();
    runtime.Advance(0.5f);
    gm->LevelComplete();
    int dropped = 0;
    auto drop = [&] {
      if (debris.empty()) return;
      GameObject* object = Instantiate(debris[size_t(dropped) % debris.size()], level->transform());
      object->transform()->SetPosition(dropAt + Vector3(float(dropped % 3) * 3 - 3, -1, 0));
      if (auto* falling = object->GetComponent<FallingObject>()) falling->Activate();
      ++dropped;
    };
    for (int frame = 0; frame < 180; ++frame) {  // the stream and the debris in full swing
      if (frame % 60 == 0) drop();
      runtime.Step(1.0f / 60.0f);
    }
    long allocations = 0;
    double seconds = 0;
    int frame = 0;
    for (auto _ : state) {
      if (frame++ % 60 == 0) drop();  // as a weapon would, outside the measured frame
      const long before = testsupport::Allocations();
      const auto start = std::chrono::steady_clock::now();
      runtime.Step(1.0f / 60.0f);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      allocations += testsupport::Allocations() - before;
    }
    ReportFrame(state, seconds, allocations);
    state.counters["explosions_alive"] = double(level->m_ExplosiveArea->transform()->childCount() - 1);
    state.counters["objects_dropped"] = dropped;
    runtime.DestroyAllImmediate();
  }
  Prefs::Use(nullptr);
}
BENCHMARK(BM_FrameLevelEnd)->Unit(benchmark::kMicrosecond)->Iterations(1800);

static void BM_FieldOfView(benchmark::State& state) {
  Runtime runtime;
  Layers::Define(8, "Player");
  Layers::Define(10, "Obstacle");
  auto box = [](const Vector3& centre, const Vector3& size, int layer) {
    GameObject* o = GameObject::Create("Box");
    o->SetLayer(layer);
    o->transform()->SetPosition(centre);
    o->AddComponent<BoxCollider>()->SetSize(size);
  };
  box(Vector3(0, -0.5f, 0), Vector3(12, 1, 40), 0);
  box(Vector3(-2, 1, 3), Vector3(3, 2.2f, 0.5f), 10);  // hides the player
  box(Vector3(3.5f, 1, 5), Vector3(0.5f, 2.2f, 4), 10);
  box(Vector3(-4, 0.7f, 7), Vector3(1.6f, 1.6f, 1.6f), 10);
  GameObject* player = GameObject::Create("Player");
  player->SetLayer(8);
  player->transform()->SetPosition(Vector3(-2, 0, 5));
  player->AddComponent<Rigidbody>()->SetIsKinematic(true);
  player->AddComponent<SphereCollider>()->SetRadius(0.4f);

  GameObject* guard = GameObject::Create("Guard");
  auto* cone = guard->AddComponent<FieldOfView>();
  cone->ViewRadius = 8;
  cone->ViewAngle = 90;
  cone->m_MeshResolution = 0.5f;
  cone->m_EdgeResolveIterations = 4;
  cone->m_EdgeDstThreshold = 0.5f;
  cone->m_TargetMask = 1u << 8;
  cone->m_ObstacleMask = 1u << 10;
  cone->m_ViewMeshFilter = guard->AddComponent<MeshFilter>();
  cone->m_MeshRenderer = guard->AddComponent<MeshRenderer>();
  runtime.Step(1.0f / 60.0f);  // Start made the mesh
  for (int i = 0; i < 3; ++i) {  // buffers at their size
    cone->Update();
    cone->LateUpdate();
  }
  const long before = testsupport::Allocations();
  int turns = 0;
  for (auto _ : state) {
    // Turned by a tenth of a degree and back in turn: a cone that did not move would keep its mesh.
    guard->transform()->SetEulerAngles(Vector3(0, (turns++ & 1) ? 0.1f : 0.0f, 0));
    cone->Update();
    cone->LateUpdate();
  }
  state.counters["allocs_per_frame"] = double(testsupport::Allocations() - before) / double(std::max<int64_t>(1, state.iterations()));
  state.counters["mesh_vertices"] = cone->viewMesh->vertexCount();
  state.counters["spotted"] = cone->m_PlayerSpotted ? 1 : 0;
}
BENCHMARK(BM_FieldOfView)->Unit(benchmark::kMicrosecond);

static void BM_FrameGuards(benchmark::State& state) {
  Runtime runtime;
  runtime.time().fixedDeltaTime = 0.02f;
  Layers::Define(8, "Player");
  Layers::Define(10, "Obstacle");
  const int guards = int(state.range(0));
  const float length = 6.0f * float(guards) + 10;
  auto box = [](const Vector3& centre, const Vector3& size, int layer) {
    GameObject* o = GameObject::Create("Box");
    o->SetLayer(layer);
    o->transform()->SetPosition(centre);
    o->AddComponent<BoxCollider>()->SetSize(size);
  };
  box(Vector3(0, -0.5f, length / 2), Vector3(12, 1, length), 0);
  box(Vector3(-6, 1, length / 2), Vector3(0.5f, 2.2f, length), 10);  // side walls
  box(Vector3(6, 1, length / 2), Vector3(0.5f, 2.2f, length), 10);
  for (float z = 3; z < length; z += 4) box(Vector3(z - 4 * std::floor(z / 8) * 2 > 2 ? -2.5f : 2.5f, 1, z), Vector3(3, 2.2f, 0.5f), 10);
  GameObject* player = GameObject::Create("Player");
  player->SetLayer(8);
  player->transform()->SetPosition(Vector3(0, 0, -3));  // out of every cone's reach
  player->AddComponent<Rigidbody>()->SetIsKinematic(true);
  player->AddComponent<SphereCollider>()->SetRadius(0.4f);
  // A game manager, as every level has: the cones look it up each frame.
  GameObject::Create("GameManager")->AddComponent<GameManager>();
  std::vector<Transform*> cones;
  for (int i = 0; i < guards; ++i) {
    GameObject* guard = GameObject::Create("Guard");
    guard->transform()->SetPosition(Vector3(0, 1, 5 + 6.0f * float(i)));
    auto* cone = guard->AddComponent<FieldOfView>();
    cone->ViewRadius = 6;
    cone->ViewAngle = 70;
    cone->m_MeshResolution = 0.5f;
    cone->m_EdgeResolveIterations = 4;
    cone->m_EdgeDstThreshold = 0.5f;
    cone->m_TargetMask = 1u << 8;
    cone->m_ObstacleMask = 1u << 10;
    cone->m_ViewMeshFilter = guard->AddComponent<MeshFilter>();
    cone->m_MeshRenderer = guard->AddComponent<MeshRenderer>();
    cones.push_back(guard->transform());
  }
  int frame = 0;
  auto step = [&] {
    ++frame;
    for (size_t i = 0; i < cones.size(); ++i) cones[i]->SetEulerAngles(Vector3(0, float((frame * 3 + int(i) * 40) % 360), 0));
    runtime.Step(1.0f / 60.0f);
  };
  for (int i = 0; i < 30; ++i) step();  // buffers at their size
  const long before = testsupport::Allocations();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    step();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  ReportFrame(state, seconds, testsupport::Allocations() - before);
  state.counters["us_per_guard"] = seconds / double(std::max<int64_t>(1, state.iterations())) / guards * 1e6;
}
BENCHMARK(BM_FrameGuards)->Arg(1)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);
