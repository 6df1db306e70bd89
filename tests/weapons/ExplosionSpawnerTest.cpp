// The explosion stream at the end of a level: nothing before the start, then explosions at
// random places inside the area's box, one every 0.05 to 0.5 s, for as long as the area lives.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/data/Template.h"
#include "weapons/ExplosionSpawner.h"

namespace {

using engine::Vector3;

// Builds an explosion area in a bare runtime, starts its stream and watches the result from
// outside by counting the spawner's children after every frame. The area box comes from a child
// transform, and the spawner reads it in the first frame, so the tests step once before they check
// the box or start the stream. Gaps between explosions are therefore known only to the nearest
// frame.
class ExplosionSpawnerTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // The fixed seed makes the random gaps, places and picks repeat from run to run.
  void SetUp() override { engine::Random::InitState(5); }
  // The templates are declared after the runtime and so die before it; the objects go first, while
  // the templates their spawners point to still exist.
  void TearDown() override { runtime.DestroyAllImmediate(); }

  // An area of scale (10, 2, 10) whose centre stands at (4, 1, 60) in the world.
  ExplosionSpawner* Area(std::vector<engine::Template*> effects) {
    engine::GameObject* root = engine::GameObject::Create("ExplosiveArea");
    // The position is split between root and child, 40 + 20 = 60 in z, so a spawner that took the
    // local position as its centre would fail.
    root->transform()->SetPosition(Vector3(0, 0, 40));
    engine::GameObject* area = engine::GameObject::Create("Area", root->transform());
    area->transform()->SetLocalPosition(Vector3(4, 1, 20));
    area->transform()->SetLocalScale(Vector3(10, 2, 10));
    auto* spawner = root->AddComponent<ExplosionSpawner>();
    spawner->m_AreaEffect = area->transform();
    spawner->m_ExplosionPrefabs = std::move(effects);
    return spawner;
  }
  // The spawner's children made by the stream (every child but the area itself).
  static std::vector<engine::GameObject*> Explosions(const ExplosionSpawner* spawner) {
    std::vector<engine::GameObject*> out;
    for (const auto& child : spawner->gameObject()->children())
      if (child->name() != "Area") out.push_back(child.get());
    return out;
  }

  engine::Runtime runtime;
  engine::Template big{"templates/effects/big.json", {{"name", "Big"}}};
  engine::Template small{"templates/effects/small.json", {{"name", "Small"}}};
};

TEST_F(ExplosionSpawnerTest, TheAreaIsTakenFromItsBoxAtStartAndNothingExplodesBeforeTheLevelIsCompleted) {
  ExplosionSpawner* spawner = Area({&big});
  runtime.Step(kFrame);
  EXPECT_EQ(spawner->m_Center, Vector3(4, 1, 60));
  EXPECT_EQ(spawner->m_Size, engine::Vector4(10, 2, 10, 0));
  // One second, twice the longest gap, so a stream running too early would show itself.
  for (int i = 0; i < 60; ++i) runtime.Step(kFrame);
  EXPECT_TRUE(Explosions(spawner).empty());
}

TEST_F(ExplosionSpawnerTest, ExplosionsFillTheBoxOneEveryTwentiethToHalfASecond) {
  ExplosionSpawner* spawner = Area({&big, &small});
  runtime.Step(kFrame);
  spawner->StartExplosion();
  runtime.Step(kFrame);
  ASSERT_EQ(Explosions(spawner).size(), 1u) << "the first comes in the first frame after the start";

  // Time 0 stands for the explosion already seen, so the first gap is measured from it.
  std::vector<float> times{0};
  size_t seen = 1;
  float t = 0;
  for (int frame = 0; frame < int(20 / kFrame); ++frame) {
    runtime.Step(kFrame);
    t += kFrame;
    const size_t count = Explosions(spawner).size();
    // A second explosion in the same frame would be lost from the list of times, which records one
    // entry per rise.
    ASSERT_LE(count, seen + 1) << "at most one explosion a frame";
    if (count > seen) times.push_back(t);
    seen = count;
  }
  ASSERT_GT(times.size(), 40u);
  float shortest = 1e9f, longest = 0;
  for (size_t i = 1; i < times.size(); ++i) {
    shortest = std::min(shortest, times[i] - times[i - 1]);
    longest = std::max(longest, times[i] - times[i - 1]);
  }
  EXPECT_GE(shortest, ExplosionSpawner::kMinGap - 1e-4f);
  // An explosion is noticed only at the end of a frame, so a gap may look up to one frame too
  // long.
  EXPECT_LE(longest, ExplosionSpawner::kMaxGap + kFrame + 1e-4f);

  Vector3 lo(1e9f), hi(-1e9f);
  int bigs = 0;
  for (engine::GameObject* e : Explosions(spawner)) {
    const Vector3 offset = e->transform()->position() - Vector3(4, 1, 60);
    lo = glm::min(lo, offset);
    hi = glm::max(hi, offset);
    EXPECT_EQ(e->transform()->rotation(), engine::kIdentityRotation);
    bigs += e->name() == "Big";
  }
  // Offsets are from the centre, so the limits are half the scale (10, 2, 10).
  EXPECT_GE(lo.x, -5); EXPECT_LE(hi.x, 5);
  EXPECT_GE(lo.y, -1); EXPECT_LE(hi.y, 1);
  EXPECT_GE(lo.z, -5); EXPECT_LE(hi.z, 5);
  // Spread over the whole box, not a corner of it.
  EXPECT_LT(lo.x, -3); EXPECT_GT(hi.x, 3);
  EXPECT_LT(lo.z, -3); EXPECT_GT(hi.z, 3);
  EXPECT_GT(bigs, 0);
  // Some but not all are big, so both templates were drawn.
  EXPECT_LT(bigs, int(seen));
}

TEST_F(ExplosionSpawnerTest, AnAreaWithoutEffectsStreamsNothingAndDoesNotFail) {
  ExplosionSpawner* spawner = Area({});
  runtime.Step(kFrame);
  spawner->StartExplosion();
  for (int i = 0; i < 60; ++i) runtime.Step(kFrame);
  EXPECT_TRUE(Explosions(spawner).empty());
}

}  // namespace
