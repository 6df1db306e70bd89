// The guard templates as the modules nest them: every reference wired, the cone watching the
// player layer and cut by obstacles, and a template-built guard catching the player.
#include "engine/core/Layers.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "player/CharacterMotion.h"
#include "player/FieldOfView.h"
#include "player/PatrolMovement.h"
#include "player/PatrolRotation.h"
#include "tests/player/PlayerWorld.h"

using namespace testplayer;
using engine::Vector3;

namespace {
// Loads a template from the game's assets and instantiates it with its references checked. A test
// gets null if loading fails, so it asserts on the result before using it.
class GuardTemplates : public PlayerWorld {
 protected:
  engine::GameObject* Build(const std::string& path, const Vector3& position) {
    engine::DataErrors errors;
    const auto* t = engine::AssetDatabase::Default().Load<engine::Template>(path, errors);
    // The message after the arrows is evaluated only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front().message;
    if (!t) return nullptr;
    engine::GameObject* guard = engine::InstantiateChecked(t, nullptr, errors);
    EXPECT_TRUE(errors.empty()) << path << ": " << (errors.empty() ? "" : errors.front().pointer + " " + errors.front().message);
    // Placed after instantiation, so the position passed in replaces whatever the template holds.
    if (guard) guard->transform()->SetPosition(position);
    return guard;
  }
};
}  // namespace

TEST_F(GuardTemplates, BothKindsWireTheirBodyConeAndEffects) {
  Game();
  for (const char* path : {"templates/guards/guard_walker.json", "templates/guards/guard_sweeper.json"}) {
    engine::GameObject* guard = Build(path, Vector3(0, 0, 0));
    ASSERT_TRUE(guard) << path;
    EXPECT_EQ(guard->layer(), kGuardLayer) << path;
    // Asking for the base class finds a walker or a sweeper alike, which lets one loop cover both
    // templates.
    auto* kind = guard->GetComponent<Guard>();
    auto* cone = guard->GetComponent<FieldOfView>();
    ASSERT_TRUE(kind && cone) << path;
    EXPECT_EQ(kind->Rigidbody().Get(), guard->GetComponent<engine::Rigidbody>()) << path;
    EXPECT_TRUE(kind->BodyMeshRenderer()) << path;
    EXPECT_EQ(cone->m_PatrolMovement.Get(), kind) << path;
    EXPECT_TRUE(cone->m_ViewMeshFilter && cone->m_MeshRenderer && cone->m_EmojiAngry) << path;
    // The mask must equal exactly one layer's bit; a further layer in it would fail here too.
    EXPECT_EQ(uint32_t(cone->m_TargetMask), 1u << kPlayerLayer) << path;
    EXPECT_EQ(uint32_t(cone->m_ObstacleMask), 1u << kObstacleLayer) << path;
    EXPECT_GT(cone->ViewRadius, 0) << path;
    EXPECT_GT(cone->ViewAngle, 0) << path;
    auto* motion = guard->GetComponentInChildren<CharacterMotion>();
    ASSERT_TRUE(motion) << path << ": walks by the same motion as the player";
    EXPECT_TRUE(motion->m_Body && motion->m_LeftHand && motion->m_RightHand && motion->m_LeftFoot && motion->m_RightFoot) << path;
    // The renderer has to hang below the transform that the motion moves, or the visible body
    // would stay still while the limbs swing.
    EXPECT_TRUE(kind->BodyMeshRenderer()->transform()->IsChildOf(motion->m_Body.Get())) << path << ": the body sways";
    // These two references exist on walkers alone, so the sweeper passes by without a check.
    if (auto* walker = dynamic_cast<PatrolMovement*>(kind)) {
      EXPECT_EQ(walker->m_FieldOfView.Get(), cone);
      EXPECT_TRUE(walker->m_Mesh);
    }
    engine::Destroy(guard);
  }
  Frame();
}

TEST_F(GuardTemplates, ATemplateBuiltSweeperDrawsItsConeAndCatchesThePlayerInFront) {
  Game();
  engine::GameObject* guard = Build("templates/guards/guard_sweeper.json", Vector3(0, 0, 0));
  ASSERT_TRUE(guard);
  PlayerBody(Vector3(0, 0, 4));
  LoadLevel();
  // This frame runs before the level starts, so the cone's mesh is checked while the game is still
  // waiting and before the catch can end it.
  Frame();
  auto* cone = guard->GetComponent<FieldOfView>();
  EXPECT_GT(cone->m_ViewMeshFilter->sharedMesh()->triangleCount(), 10);
  StartLevel();
  Frame();
  EXPECT_EQ(Game().GameState(), GameState::GAMEOVER);
  // Being caught is not enough: the game must also name this very guard as the one that saw the
  // player.
  EXPECT_EQ(Game().GuardSpotter().Get(), guard->GetComponent<Guard>());
}
