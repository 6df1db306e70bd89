// The camera: one move per frame to the module current at its end, closing in on a failure,
// back to the module on a continue, back to the start on a level load, after the character to
// the finish line in the end scene, and only ever along z.
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "player/CameraController.h"
#include "player/FinishFraming.h"
#include "player/PlayerAnimation.h"
#include "tests/player/PlayerLevelWorld.h"

using namespace testplayer;
using engine::Vector3;

namespace {

class CameraOnLevel : public PlayerLevelWorld {
 protected:
  void Make() {
    Play({AddModule(StraightModule("M0", "A", 2, 6)), AddModule(StraightModule("M1", "B", 2, 6))});
    engine::DataErrors errors;
    const auto* t = engine::AssetDatabase::Default().Load<engine::Template>("templates/player/camera.json", errors);
    ASSERT_TRUE(t && errors.empty());
    camera = engine::InstantiateChecked(t, nullptr, errors)->transform();
    start = camera->position();
  }
  // The nodes of module 0 reached one by one, until the level root hands out one of module 1.
  void AdvanceLevelToSecondModule() {
    LevelModifier* level = gameManager->LevelModifier();
    for (int i = 0; i < 10 && level->CurrentModuleIndex() == 0; ++i) {
      NodePosition* node = level->GetNextNode();
      ASSERT_TRUE(node);
      level->GetCurrentModule()->AddNode(node);
    }
    ASSERT_EQ(level->CurrentModuleIndex(), 1);
  }
  float CurrentModuleZ() const { return gameManager->LevelModifier()->GetCurrentModule()->transform()->position().z; }
  void ExpectOnlyZChanged() const {
    EXPECT_FLOAT_EQ(camera->position().x, start.x);
    EXPECT_FLOAT_EQ(camera->position().y, start.y);
  }
  engine::Transform* camera = nullptr;
  Vector3 start{0, 0, 0};
};
}  // namespace

TEST_F(CameraOnLevel, SeveralTransitionsInOneFrameMakeOneMoveToTheModuleCurrentAtItsEnd) {
  Make();
  ModuleModifier* first = gameManager->LevelModifier()->GetCurrentModule();
  gameManager->ModuleTransition(first);
  gameManager->ModuleTransition(first);
  AdvanceLevelToSecondModule();  // later in the same frame
  gameManager->ModuleTransition(first);
  const float target = CurrentModuleZ() - 21.0f;
  Frame();
  Seconds(1.1f);  // half of 2.2 s with the default out-quad ease: three quarters of the way
  EXPECT_NEAR(camera->position().z, start.z + (target - start.z) * engine::EaseValue(engine::Ease::OutQuad, 0.5f), 0.2f);
  ExpectOnlyZChanged();
  Seconds(1.2f);
  EXPECT_NEAR(camera->position().z, target, 1e-3f);
  ExpectOnlyZChanged();
}

TEST_F(CameraOnLevel, AFailureClosesInOnThePlayerAndAContinueFramesTheRebuiltModuleWithinASecond) {
  Make();
  gameManager->GameStart();
  player->transform()->SetPosition(Vector3(0, 0, 4));
  gameManager->GameOver();
  Seconds(0.6f);
  EXPECT_NEAR(camera->position().z, 4.0f - 12.5f, 1e-3f);
  ExpectOnlyZChanged();

  gameManager->LevelModifier()->LevelContinue();
  Seconds(1.05f);
  EXPECT_NEAR(camera->position().z, CurrentModuleZ() - 21.0f, 1e-3f);
  ExpectOnlyZChanged();
}

TEST_F(CameraOnLevel, LoadingALevelPutsTheCameraBackAtOnceCancellingAMoveInProgress) {
  Make();
  AdvanceLevelToSecondModule();
  gameManager->ModuleTransition(gameManager->LevelModifier()->GetCurrentModule());
  Seconds(0.5f);
  ASSERT_GT(camera->position().z, start.z + 1.0f);
  gameManager->ReloadLevel();
  Frame();
  EXPECT_EQ(camera->position(), start);
  Seconds(1.0f);
  EXPECT_EQ(camera->position(), start);
}

TEST_F(CameraOnLevel, TheCharacterSmilesWithThumbsUpOnceTheLevelIsCompleteAndLooksNormalAgainOnTheNext) {
  Make();
  auto* look = player->GetComponent<PlayerAnimation>();
  ASSERT_TRUE(look);
  gameManager->GameStart();
  gameManager->LevelComplete();
  EXPECT_EQ(look->m_MeshRendere->sharedMaterial(), look->m_SmilingMaterial);
  EXPECT_EQ(look->m_LeftHand->sharedMesh(), look->m_ThumbupLeftMesh);
  EXPECT_EQ(look->m_RightHand->sharedMesh(), look->m_ThumbupRightMesh);
  gameManager->ReloadLevel();
  Frame();
  EXPECT_EQ(look->m_MeshRendere->sharedMaterial(), look->m_DefaultMaterial);
  EXPECT_EQ(look->m_LeftHand->sharedMesh(), look->m_DefaultLeftMesh);
  EXPECT_EQ(look->m_RightHand->sharedMesh(), look->m_DefaultRightMesh);
}

TEST_F(CameraOnLevel, TheEndSceneFollowsTheCharacterUntilItStandsAtTheFinishAndTheNextLevelEndsIt) {
  Make();
  const Vector3 finish(0, 0, 30);
  player->transform()->SetPosition(Vector3(0, 0, 20));
  player->m_FinishPos = finish;  // walking to the finish line
  // What a step of the end-scene sequence switches on.
  auto* framing = engine::GameObject::Create("FinishFraming")->AddComponent<FinishFraming>();
  const float behind = framing->m_Distance;
  Seconds(3.0f);
  EXPECT_NEAR(camera->position().z, 20 - behind, 0.05f);
  ExpectOnlyZChanged();
  player->transform()->SetPosition(Vector3(0, 0, 26));
  Seconds(3.0f);
  EXPECT_NEAR(camera->position().z, 26 - behind, 0.05f);

  player->m_FinishPos = engine::Vec3::zero;  // arrived: the camera settles and stays
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(camera->position().z, 26 - behind);
  player->transform()->SetPosition(Vector3(0, 0, 40));
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(camera->position().z, 26 - behind);
  ExpectOnlyZChanged();

  gameManager->ReloadLevel();
  Frame();
  EXPECT_EQ(camera->position(), start);
  Seconds(1.0f);
  EXPECT_EQ(camera->position(), start);
}
