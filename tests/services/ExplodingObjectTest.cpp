// The exploding object: its intact and pre-broken models, the pieces collected at creation, and
// explosions that always start every piece from its rest place.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "services/ExplodingObjectBase.h"

namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;
using QuorvaneSDKSlim::ExplodingObjectBase;

// Exposes the pieces' rest positions as they are stored.
class ExplodingObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The force ranges are drawn from the random generator, so a fixed seed makes each test
    // repeatable.
    engine::Random::InitState(11);
    runtime.time().fixedDeltaTime = 0.02f;
  }
  void TearDown() override { runtime.DestroyAllImmediate(); }

  // A vase: "Body/Model" and "Body/Exploded Model" with three pieces, the second carrying its own
  // body already. The component is added with its models set, as a template gives them.
  ExplodingObjectBase* Vase(bool withExplodedModel = true) {
    root = GameObject::Create("Vase");
    GameObject* body = GameObject::Create("Body", root->transform());
    model = GameObject::Create("Model", body->transform());
    if (withExplodedModel) {
      exploded = GameObject::Create("Exploded Model", body->transform());
      for (int i = 0; i < 3; ++i) {
        GameObject* piece = GameObject::Create("Piece", exploded->transform());
        // The pieces rest at x = -1, 0 and 1, all at height 0.5, so a blast from the origin pushes
        // them up and the outer two apart.
        piece->transform()->SetLocalPosition(Vector3(float(i) - 1, 0.5f, 0));
        piece->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.3f));
        // The unusual mass of 2 lets a test tell this body from one that the component adds
        // itself.
        if (i == 1) piece->AddComponent<Rigidbody>()->SetMass(2);
      }
    }
    // The object is already active, so creation runs inside this call with no models set. Tests
    // that need the pieces therefore call SetRefs afterwards.
    auto* vase = root->AddComponent<ExplodingObjectBase>();
    return vase;
  }
  // Sets the force values for a blast and must come before Explode. The radius of 10 takes in all
  // the pieces, which lie little more than 1 from the origin.
  static void Configure(ExplodingObjectBase* vase) {
    vase->ExplosionForceRange = {4, 6};
    vase->ExplosionUpModifierRange = {0.5f, 1};
    vase->ExplosionRadius = 10;
    vase->HorizontalForce = 1;
    vase->Torque = 1;
  }

  engine::Runtime runtime;
  GameObject* root = nullptr;
  GameObject* model = nullptr;
  GameObject* exploded = nullptr;
};

TEST_F(ExplodingObjectTest, SetRefsFindsBothModelsDeepAndMakesEveryPieceAKinematicBody) {
  ExplodingObjectBase* vase = Vase();
  EXPECT_FALSE(vase->Model) << "nothing was given and creation looks nothing up";
  // Both models sit one level further down, under Body, so a search of the direct children alone
  // would miss them.
  vase->SetRefs();
  EXPECT_EQ(vase->Model.Get(), model);
  EXPECT_EQ(vase->ExplodedModel.Get(), exploded);
  ASSERT_EQ(vase->Pieces().size(), 3u);
  // Pieces and rest positions are parallel lists: the same index must mean the same piece, or a
  // reset would put pieces in each other's places.
  ASSERT_EQ(vase->PieceRestPositions().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const auto& piece = vase->Pieces()[size_t(i)];
    EXPECT_EQ(piece->gameObject(), exploded->children()[size_t(i)].get());
    EXPECT_TRUE(piece->isKinematic());
    EXPECT_EQ(vase->PieceRestPositions()[size_t(i)], Vector3(float(i) - 1, 0.5f, 0));
  }
  EXPECT_FLOAT_EQ(vase->Pieces()[1]->mass(), 2) << "a piece's own body is kept";
  vase->SetRefs();
  EXPECT_EQ(vase->Pieces().size(), 3u) << "the lists are rebuilt, not appended to";
}

// SetRefs is not called here: switching the object on has to be enough to collect the piece and
// hide the broken model.
TEST_F(ExplodingObjectTest, CreationShowsTheIntactModelAndCollectsThePieces) {
  root = GameObject::Create("Vase");
  model = GameObject::Create("Model", root->transform());
  exploded = GameObject::Create("Exploded Model", root->transform());
  GameObject::Create("Piece", exploded->transform());
  // A template sets its fields before creation: build the object inactive, then switch it on.
  root->SetActive(false);
  auto* vase = root->AddComponent<ExplodingObjectBase>();
  vase->Model = model;
  vase->ExplodedModel = exploded;
  root->SetActive(true);
  EXPECT_TRUE(model->activeSelf());
  EXPECT_FALSE(exploded->activeSelf());
  EXPECT_EQ(vase->Pieces().size(), 1u);
}

TEST_F(ExplodingObjectTest, ExplodeSwapsTheModelsAndBlastsEveryPieceFromItsRestPlace) {
  ExplodingObjectBase* vase = Vase();
  vase->SetRefs();
  Configure(vase);
  vase->Explode(Vector3(0, 0, 0));
  EXPECT_FALSE(model->activeSelf());
  EXPECT_TRUE(exploded->activeSelf());
  for (const auto& piece : vase->Pieces()) {
    // A kinematic body does not answer to forces, so each piece has to be released for the blast
    // to move it.
    EXPECT_FALSE(piece->isKinematic());
    EXPECT_GT(piece->velocity().y, 0) << "blasted up and away from a centre below it";
    EXPECT_GT(glm::length(piece->angularVelocity()), 0);
  }
  // Piece 2 rests at x = 1 and piece 0 at x = -1. The outward push has to keep them in that order
  // in spite of the random sideways force.
  EXPECT_GT(vase->Pieces()[2]->velocity().x, vase->Pieces()[0]->velocity().x);
}

TEST_F(ExplodingObjectTest, ExplodingTwiceRestoresEveryPieceBeforeBlastingItAgain) {
  ExplodingObjectBase* vase = Vase();
  vase->SetRefs();
  Configure(vase);
  vase->Explode(Vector3(0, 0, 0));
  // Thirty steps of 0.02 s let the pieces fly for 0.6 s.
  for (int i = 0; i < 30; ++i) runtime.Step(0.02f);
  engine::Transform* piece = vase->Pieces()[0]->transform();
  // Without a clear displacement first, the restore check below would pass even if nothing were
  // restored.
  ASSERT_GT(glm::length(piece->localPosition() - vase->PieceRestPositions()[0]), 0.5f);

  // The second blast measures from the rest places: with the same draws it gives the same push.
  engine::Random::InitState(99);
  vase->Explode(Vector3(0, 0, 0));
  const Vector3 second = vase->Pieces()[0]->velocity();
  // No physics step has run since the second blast, so the piece must still be exactly at its rest
  // place.
  EXPECT_EQ(piece->localPosition(), vase->PieceRestPositions()[0]);
  EXPECT_EQ(piece->localRotation(), engine::kIdentityRotation);

  // Vase points the fixture's root and model fields at the new object; the first vase stays
  // reachable only through its own variable.
  ExplodingObjectBase* fresh = Vase();
  fresh->SetRefs();
  Configure(fresh);
  // The seed is set again directly before the blast, so draws made while building this vase cannot
  // shift the sequence. Both blasts start from the same state of the generator.
  engine::Random::InitState(99);
  fresh->Explode(Vector3(0, 0, 0));
  const Vector3 first = fresh->Pieces()[0]->velocity();
  EXPECT_NEAR(second.x, first.x, 1e-4f);
  EXPECT_NEAR(second.y, first.y, 1e-4f);
  EXPECT_NEAR(second.z, first.z, 1e-4f);
}

TEST_F(ExplodingObjectTest, ExplodeWithoutAnExplodedModelDoesNothing) {
  ExplodingObjectBase* vase = Vase(false);
  // Looking for the models must also cope with the broken one not being there.
  vase->SetRefs();
  Configure(vase);
  vase->Explode(Vector3(0));
  // The intact model may only be hidden when there is something to show in its place, or the vase
  // would vanish.
  EXPECT_TRUE(model->activeSelf());
}

TEST_F(ExplodingObjectTest, ResetAndDisableBringTheIntactModelBack) {
  ExplodingObjectBase* vase = Vase();
  vase->SetRefs();
  Configure(vase);
  vase->Explode(Vector3(0));
  vase->OnCoreLoop_Reset();
  EXPECT_TRUE(model->activeSelf());
  EXPECT_FALSE(exploded->activeSelf());

  // Explodes again so that disabling has a swap of its own to undo; after the reset the intact
  // model is already back.
  vase->Explode(Vector3(0));
  vase->SetEnabled(false);
  EXPECT_TRUE(model->activeSelf());
  EXPECT_FALSE(exploded->activeSelf());
}

}  // namespace
