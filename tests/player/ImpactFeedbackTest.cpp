// A catch flashes the screen red and shakes the picture (never the camera), a completion flashes it
// white, each gone within half a second of real time even while the game runs in slow motion; a
// completion bursts confetti over the character.
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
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

TEST_F(ImpactFeedbackTest, ACatchFlashesRedAndShakesThePictureBothGoneInRealTimeDespiteSlowMotion) {
  Make();
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  auto* camera = eye->AddComponent<engine::Camera>();
  eye->transform()->SetPosition({0, 13.5f, -21});
  EXPECT_EQ(flash->color().w, 0.0f);
  EXPECT_FALSE(flash->raycastTarget()) << "the flash never takes a touch";
  engine::Time::SetTimeScale(0.2f);
  Game().OnLevelFailed.Raise(1);
  EXPECT_NEAR(flash->color().x, 1.0f, 1e-6f);
  EXPECT_NEAR(flash->color().w, feedback->m_CaughtColor.w, 1e-6f);
  float strongest = 0;
  for (int i = 0; i < 30; ++i) {  // half a second
    Frame();
    strongest = std::max(strongest, glm::length(camera->viewShake()));
    EXPECT_EQ(camera->viewShake().z, 0.0f) << "the picture shakes across, never nearer";
    EXPECT_EQ(eye->transform()->position(), Vector3(0, 13.5f, -21)) << "the camera itself never moves";
  }
  EXPECT_GT(strongest, 0.1f);
  EXPECT_EQ(flash->color().w, 0.0f);
  EXPECT_EQ(camera->viewShake(), Vector3(0, 0, 0));
  // A level loaded during a shake stills the picture at once.
  Game().OnLevelFailed.Raise(1);
  Frame();
  Game().OnLevelLoaded.Raise(2);
  EXPECT_EQ(camera->viewShake(), Vector3(0, 0, 0));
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
