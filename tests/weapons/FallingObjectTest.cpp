// The falling object: its parts burst at impact, a hole opens under it, it sinks and the hole
// closes, on the timings of the sinking sequence.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "game/GameConfiguration.h"
#include "services/ExplodingObjectBase.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "weapons/FallingObject.h"

namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

// Drops a crate, built by hand or loaded from the shipped templates, into its sinking sequence and
// samples the scene at chosen moments. Activate releases the parts at once; the rest runs on
// tweens as frames are stepped, so each test activates first and then advances to the moment it
// checks. The hole starts as a child of the crate and moves to the crate's parent when it opens.
// That move decides whether destroying the crate takes the hole along, which the two destruction
// tests check from either side.
class FallingObjectTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  void SetUp() override {
    engine::Random::InitState(7);
    // Physics does run here, at 0.02 s a step against frames of about 0.0167 s, so some frames
    // pass without a step.
    runtime.time().fixedDeltaTime = 0.02f;
  }
  void TearDown() override { runtime.DestroyAllImmediate(); }

  // Runs frames until `seconds` of game time have passed since the call.
  void Advance(float seconds) {
    // The small tolerance keeps rounding in the sum from adding a frame: 0.5 s is 30 frames. Times
    // that are not whole frames are rounded up, so successive calls add up exactly only for
    // multiples of 1/60 s.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) runtime.Step(kFrame);
  }

  static Rigidbody* Body(GameObject* o, bool withCollider) {
    if (withCollider) o->AddComponent<engine::BoxCollider>();
    auto* body = o->AddComponent<Rigidbody>();
    // Kinematic and without gravity, the body stays put until something releases it, so any
    // velocity found later comes from the burst.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    return body;
  }

  // A crate at (3, 1, 10) under a level object: its own body with a collider, a part with a
  // collider beside it, a part without one, and an inactive hole of scale (2, 1, 2) at y 0.05.
  FallingObject* Crate(bool withParts = true) {
    // The crate needs a parent of its own, because the hole is expected to end up under it.
    level = GameObject::Create("Level");
    crate = GameObject::Create("Crate", level->transform());
    crate->transform()->SetPosition(Vector3(3, 1, 10));
    Body(crate, true);
    if (withParts) {
      partA = GameObject::Create("PartA", crate->transform());
      partA->transform()->SetLocalPosition(Vector3(0.5f, 0, 0));
      Body(partA, true);
      partB = GameObject::Create("PartB", crate->transform());
      partB->transform()->SetLocalPosition(Vector3(-0.5f, 0, 0));
      Body(partB, false);
    }
    hole = GameObject::Create("Hole", crate->transform());
    // With the crate at (3, 1, 10) this puts the hole at (4, 0.05, 11), off centre on purpose:
    // when it opens it must move to x 3, z 10 and keep its height.
    hole->transform()->SetLocalPosition(Vector3(1, -0.95f, 1));
    hole->transform()->SetLocalScale(Vector3(2, 1, 2));
    hole->SetActive(false);
    // Added after all the bodies, since the list of parts is already checked before any frame has
    // run; children created later would be missing from it.
    auto* falling = crate->AddComponent<FallingObject>();
    falling->m_Hole = hole;
    return falling;
  }

  engine::Runtime runtime;
  GameObject* level = nullptr;
  GameObject* crate = nullptr;
  GameObject* partA = nullptr;
  GameObject* partB = nullptr;
  GameObject* hole = nullptr;
};

TEST_F(FallingObjectTest, GathersEveryBodyInHierarchyOrderWithItsOwnFirst) {
  FallingObject* falling = Crate();
  ASSERT_EQ(falling->m_BodyParts.size(), 3u);
  EXPECT_EQ(falling->m_BodyParts[0]->gameObject(), crate);
  EXPECT_EQ(falling->m_BodyParts[1]->gameObject(), partA);
  EXPECT_EQ(falling->m_BodyParts[2]->gameObject(), partB);
}

TEST_F(FallingObjectTest, ActivateBurstsThePartsAwayFromTheObjectButNotTheObjectItself) {
  FallingObject* falling = Crate();
  falling->Activate();
  Rigidbody* own = crate->GetComponent<Rigidbody>();
  Rigidbody* a = partA->GetComponent<Rigidbody>();
  Rigidbody* b = partB->GetComponent<Rigidbody>();
  EXPECT_TRUE(own->isKinematic());
  EXPECT_EQ(own->velocity(), Vector3(0));
  EXPECT_FALSE(a->isKinematic());
  EXPECT_FALSE(b->isKinematic());
  // Part A sits on +x of the centre, part B on -x; the upwards modifier lifts both.
  EXPECT_GT(a->velocity().x, 0);
  EXPECT_LT(b->velocity().x, 0);
  EXPECT_GT(a->velocity().y, 0);
  EXPECT_GT(b->velocity().y, 0);
}

TEST_F(FallingObjectTest, TheHoleOpensUnderTheObjectThenTheObjectSinksAndTheHoleCloses) {
  FallingObject* falling = Crate();
  // Read before the sequence starts, as the height that both the open hole and the sunk crate are
  // measured against.
  const float holeY = hole->transform()->position().y;
  falling->Activate();

  Advance(0.5f);
  EXPECT_FALSE(hole->activeSelf()) << "the hole waits 0.55 s";

  Advance(0.1f);  // 0.6 s: the hole is opening
  ASSERT_TRUE(hole->activeSelf());
  EXPECT_EQ(hole->transform()->parent(), level->transform());
  const Vector3 holeAt = hole->transform()->position();
  EXPECT_NEAR(holeAt.x, 3, 1e-4f);
  EXPECT_NEAR(holeAt.y, holeY, 1e-4f);
  EXPECT_NEAR(holeAt.z, 10, 1e-4f);
  const Vector3 opening = hole->transform()->localScale();
  // Strictly between closed and full size, so the hole is caught while it grows; y keeps its scale
  // throughout.
  EXPECT_GT(opening.x, 0);
  EXPECT_LT(opening.x, 2);
  EXPECT_FLOAT_EQ(opening.y, 1);
  EXPECT_TRUE(crate->GetComponent<engine::BoxCollider>()->enabled());

  Advance(0.35f);  // 0.95 s: open, the object is sinking and its parts no longer collide
  EXPECT_EQ(hole->transform()->localScale(), Vector3(2, 1, 2));
  EXPECT_FALSE(crate->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(partA->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(partA->activeSelf());
  EXPECT_FALSE(partB->activeSelf()) << "a part without a collider is switched off";

  Advance(0.25f);  // 1.2 s: the object is gone into the hole, which has not begun to close
  EXPECT_EQ(crate->transform()->localScale(), Vector3(0));
  const Vector3 sunk = crate->transform()->position();
  EXPECT_NEAR(sunk.x, 3, 1e-4f);
  // Two units below the hole: 0.05 - 2 = -1.95.
  EXPECT_NEAR(sunk.y, holeY - 2, 1e-4f);
  EXPECT_NEAR(sunk.z, 10, 1e-4f);
  // The crate has shrunk to nothing, yet the hole keeps its full size because it is no longer the
  // crate's child.
  EXPECT_EQ(hole->transform()->localScale(), Vector3(2, 1, 2));

  Advance(0.45f);  // 1.65 s: closed
  EXPECT_EQ(hole->transform()->localScale(), Vector3(0, 1, 0));
}

TEST_F(FallingObjectTest, ASingleBodyGetsNoBurstButItsColliderIsStillDisabledWhenItSinks) {
  FallingObject* falling = Crate(false);
  ASSERT_EQ(falling->m_BodyParts.size(), 1u);
  falling->Activate();
  EXPECT_TRUE(crate->GetComponent<Rigidbody>()->isKinematic());
  Advance(1.0f);
  EXPECT_FALSE(crate->GetComponent<engine::BoxCollider>()->enabled());
  // The crate has a collider, so it is not switched off the way a part without one is.
  EXPECT_TRUE(crate->activeSelf());
}

TEST_F(FallingObjectTest, DestroyingTheObjectMidSequenceStopsItsTweens) {
  FallingObject* falling = Crate();
  falling->Activate();
  Advance(0.7f);  // the hole is opening
  ASSERT_TRUE(engine::Tween::IsTweening(falling));
  // By 0.7 s the hole hangs under the level, so it survives the crate and its scale can still be
  // read.
  engine::Destroy(crate);
  Advance(kFrame);
  const Vector3 stopped = hole->transform()->localScale();
  EXPECT_LT(stopped.x, 2);
  Advance(1.0f);
  EXPECT_EQ(hole->transform()->localScale(), stopped) << "the hole outlives the object but no longer opens";
}

TEST_F(FallingObjectTest, AnObjectDestroyedBeforeTheHoleOpensLeavesTheHoleAlone) {
  FallingObject* falling = Crate();
  // Taken while the component is alive; afterwards the tweens can be looked up by id without
  // touching the destroyed object.
  const engine::InstanceId id = falling->GetInstanceID();
  // A plain pointer could not tell that the hole is gone; this reference tests false once it is.
  const engine::Ref<GameObject> holeRef = hole;
  falling->Activate();
  Advance(0.2f);
  engine::Destroy(crate);
  Advance(1.0f);
  EXPECT_FALSE(engine::Tween::IsTweening(int64_t(id)));
  EXPECT_FALSE(holeRef) << "the hole, still inside the object, goes with it";
}

// The shipped falling objects, dropped on a floor: intact until the impact, then their pieces fly
// apart, and once the object has sunk every piece has fallen through the floor.
TEST_F(FallingObjectTest, EveryShippedFallingObjectBreaksIntoItsPiecesAndSinks) {
  engine::AssetDatabase::SetDefaultRoot(std::filesystem::path(TIPTOE_SOURCE_DIR) / "assets");
  const auto* configuration = engine::AssetDatabase::Default().Load<GameConfiguration>("config/game_configuration.json");
  ASSERT_TRUE(configuration);
  const auto& templates = configuration->GameCalibration.FallingObjectPrefabs;
  ASSERT_GE(templates.size(), 3u);
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
  // The box is 1 high around y -0.5, so its top lies at 0, where the objects are placed.
  floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(40, 1, 40));
  for (const engine::Template* t : templates) {
    SCOPED_TRACE(t->path);
    GameObject* object = engine::Instantiate(t, Vector3(0, 0, 0), engine::kIdentityRotation);
    ASSERT_TRUE(object);
    auto* falling = object->GetComponent<FallingObject>();
    auto* exploding = object->GetComponent<QuorvaneSDKSlim::ExplodingObjectBase>();
    ASSERT_TRUE(falling && exploding);
    ASSERT_TRUE(exploding->Model && exploding->ExplodedModel && falling->m_Hole);
    EXPECT_GE(exploding->Pieces().size(), 4u);
    // The extra one is the object's own body, which is listed but does not burst.
    EXPECT_EQ(falling->m_BodyParts.size(), exploding->Pieces().size() + 1) << "every piece bursts";
    Advance(0.5f);
    EXPECT_TRUE(exploding->Model->activeSelf());
    EXPECT_FALSE(exploding->ExplodedModel->activeSelf());
    for (const auto& piece : exploding->Pieces()) EXPECT_TRUE(piece->isKinematic()) << "pieces rest until the impact";

    falling->Activate();
    // Checked with no frame in between: the whole model is swapped for the pieces within the call.
    EXPECT_FALSE(exploding->Model->activeSelf());
    EXPECT_TRUE(exploding->ExplodedModel->activeSelf());
    Advance(0.4f);
    float spread = 0;
    for (const auto& piece : exploding->Pieces()) {
      const Vector3 at = piece->transform()->position();
      // Horizontal distance from the origin, where the object stands; the farthest piece counts.
      spread = std::max(spread, std::hypot(at.x, at.z));
    }
    EXPECT_GT(spread, 1.0f) << "the pieces fly apart";

    Advance(3.0f);
    // Half way down the floor's thickness, lower than a piece still lying on top of it would be.
    for (const auto& piece : exploding->Pieces()) EXPECT_LT(piece->transform()->position().y, -0.5f) << "sunk";
    engine::Destroy(object);
    // An opened hole outlives its object, so it is removed separately before the next template
    // takes the same place.
    engine::Destroy(falling->m_Hole.Get());
    Advance(kFrame);
  }
}

}  // namespace
