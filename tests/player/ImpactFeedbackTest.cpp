// A catch flashes the screen red and a completion white, each gone within half a second of real
// time even while the game runs in slow motion; a completion bursts confetti over the character.
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "player/ImpactFeedback.h"
#include "tests/player/PlayerWorld.h"

using namespace testplayer;
using engine::Vector3;

namespace {

class ImpactFeedbackTest : public PlayerWorld {
 protected:
  void Make() {
    Game();
    engine::GameObject* root = engine::GameObject::Create("Feedback");
    flash = engine::GameObject::Create("Flash", root->transform())->AddComponent<engine::Image>();
    confetti = engine::GameObject::Create("Confetti", root->transform())->AddComponent<engine::ParticleSystem>();
    confetti->playOnAwake = false;
    player = engine::GameObject::Create("Player")->transform();
    player->SetPosition({2, 0, 30});
    feedback = root->AddComponent<ImpactFeedback>();
    feedback->m_Flash = flash;
    feedback->m_Confetti = confetti;
    feedback->m_Player = player;
    Frame();
  }
  engine::Image* flash = nullptr;
  engine::ParticleSystem* confetti = nullptr;
  engine::Transform* player = nullptr;
  ImpactFeedback* feedback = nullptr;
};

TEST_F(ImpactFeedbackTest, ACatchFlashesRedAndTheFlashIsGoneInRealTimeDespiteSlowMotion) {
  Make();
  EXPECT_EQ(flash->color().w, 0.0f);
  EXPECT_FALSE(flash->raycastTarget()) << "the flash never takes a touch";
  engine::Time::SetTimeScale(0.2f);
  Game().OnLevelFailed.Raise(1);
  EXPECT_NEAR(flash->color().x, 1.0f, 1e-6f);
  EXPECT_NEAR(flash->color().w, feedback->m_CaughtColor.w, 1e-6f);
  Seconds(0.5f);
  EXPECT_EQ(flash->color().w, 0.0f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(ImpactFeedbackTest, ACompletionFlashesWhiteAndBurstsConfettiOverTheCharacter) {
  Make();
  Game().OnLevelCompleted.Raise(1);
  EXPECT_NEAR(flash->color().y, 1.0f, 1e-6f);
  EXPECT_GT(flash->color().w, 0.3f);
  EXPECT_TRUE(confetti->isPlaying());
  EXPECT_NEAR(confetti->transform()->position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(confetti->transform()->position().z, 30.0f, 1e-4f);
  EXPECT_GT(confetti->transform()->position().y, 1.5f);
  // A level loaded during a flash leaves the screen clear at once.
  Game().OnLevelLoaded.Raise(2);
  EXPECT_EQ(flash->color().w, 0.0f);
}

}  // namespace
