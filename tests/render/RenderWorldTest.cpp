/*
 * Checks that the lists in RenderWorld follow the scene as components are enabled, disabled and
 * destroyed and as objects switch on and off. Enabling and activation show in the lists at once,
 * while the tests step the runtime after Destroy before they look again. Renderers are compared as
 * sets of pointers, with Listed reading the world and Sorted preparing the expected side.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {
std::vector<Renderer*> Listed() {
  std::vector<Renderer*> out;
  for (const Ref<Renderer>& r : RenderWorld::Current().renderers()) {
    EXPECT_TRUE(r) << "a listed renderer is alive";
    out.push_back(r.Get());
  }
  // Sorting by address takes the order of the list out of the comparison; the tests rely only on
  // which renderers are in it.
  std::sort(out.begin(), out.end());
  return out;
}
std::vector<Renderer*> Sorted(std::vector<Renderer*> v) {
  std::sort(v.begin(), v.end());
  return v;
}
}  // namespace

TEST(RenderWorld, ListsExactlyTheEnabledRenderersOfActiveObjects) {
  Runtime runtime;
  GameObject* level = GameObject::Create("Level");
  std::vector<Renderer*> all;
  for (int i = 0; i < 5; ++i) {
    GameObject* go = GameObject::Create("Wall", level->transform());
    all.push_back(go->AddComponent<MeshRenderer>());
  }
  // A root object of its own, so switching the level off later leaves its sprite listed.
  GameObject* trail = GameObject::Create("Footprint");
  Renderer* sprite = trail->AddComponent<SpriteRenderer>();
  EXPECT_EQ(Listed(), Sorted({all[0], all[1], all[2], all[3], all[4], sprite}));

  // Two ways to leave the list: this disables the component alone, the next line switches off the
  // whole object.
  all[1]->SetEnabled(false);  // a collected diamond
  all[3]->gameObject()->SetActive(false);
  EXPECT_EQ(Listed(), Sorted({all[0], all[2], all[4], sprite}));

  Destroy(all[0]->gameObject());
  runtime.Step(0.02f);
  EXPECT_EQ(Listed(), Sorted({all[2], all[4], sprite}));

  // Enabled again, but it is listed only while the level above it is active too.
  all[1]->SetEnabled(true);
  level->SetActive(false);
  EXPECT_EQ(Listed(), Sorted({sprite}));
  // all[3] stays out because its own object was switched off, and activating the parent does not
  // undo that.
  level->SetActive(true);
  EXPECT_EQ(Listed(), Sorted({all[1], all[2], all[4], sprite}));

  Destroy(level);
  Destroy(trail);
  runtime.Step(0.02f);
  EXPECT_TRUE(RenderWorld::Current().renderers().empty());
}

TEST(RenderWorld, KeepsCamerasLightsAndParticleEffectsToo) {
  Runtime runtime;
  GameObject* go = GameObject::Create("Weapon");
  auto* light = go->AddComponent<Light>();
  auto* jet = go->AddComponent<ParticleSystem>();
  auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  RenderWorld& world = RenderWorld::Current();
  ASSERT_EQ(world.lights().size(), 1u);
  EXPECT_EQ(world.lights()[0].Get(), light);
  ASSERT_EQ(world.particleSystems().size(), 1u);
  EXPECT_EQ(world.particleSystems()[0].Get(), jet);
  ASSERT_EQ(world.cameras().size(), 1u);
  EXPECT_EQ(world.cameras()[0].Get(), camera);
  go->SetActive(false);  // the pin light goes off with its object
  EXPECT_TRUE(world.lights().empty());
  EXPECT_TRUE(world.particleSystems().empty());
}
