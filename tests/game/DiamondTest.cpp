/*
 * Follows a collected diamond from the pickup to the stored total and the counter on screen. A
 * pickup reported to the game manager makes the controller add an icon to the counter group, and
 * only when that icon's fade ends do the stored count and the text go up. The fixture builds the
 * canvas, group, text and controller by hand, and the tests step time themselves to look just
 * before and just after each deadline. The last test enters one step earlier, through a node and
 * its diamond, and also checks the sound and the effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Diamond.h"
#include "game/DiamondController.h"
#include "game/NodePosition.h"
#include "tests/game/GameWorld.h"
#include "ui/SoundManager.h"

using namespace engine;

namespace {

// A game manager, a canvas with the counter group and the controller, and diamonds made by hand.
class DiamondTest : public testgame::GameWorld {
 protected:
  void SetUp() override {
    // The base set-up comes first because it installs the in-memory store that the diamond count
    // is kept in, so each test begins with no diamonds.
    GameWorld::SetUp();
    iconTemplate.path = "templates/ui/test_icon.json";
    iconTemplate.root = nlohmann::json::parse(R"({"name": "FlyingDiamond", "rectTransform": {"sizeDelta": [96, 96]},
        "components": [{"type": "Image"}]})");
    effectTemplate.path = "templates/parts/test_effect.json";
    effectTemplate.root = nlohmann::json::parse(R"({"name": "Sparkle"})");
  }
  // The controller is made last, since it is handed the group and the count text created just
  // before it. Tests that need a stored total must write it before this call.
  void StartWithCounter() {
    gm = StartGame();
    GameObject* canvasObject = GameObject::CreateWith(std::make_unique<RectTransform>(), "Canvas", nullptr);
    canvasObject->AddComponent<Canvas>()->Layout();
    group = GameObject::CreateWith(std::make_unique<RectTransform>(), "DiamondCounter", canvasObject->transform());
    count = GameObject::CreateWith(std::make_unique<RectTransform>(), "DiamondCount", group->transform())->AddComponent<Text>();
    MakeController(canvasObject);
  }
  // Also serves to imitate a later start of the game: a second call reuses the existing group and
  // count text and replaces the fixture's controller pointer.
  DiamondController* MakeController(GameObject* canvasObject) {
    GameObject* holder = GameObject::CreateWith(std::make_unique<RectTransform>(), "DiamondController", canvasObject->transform());
    holder->SetActive(false);  // fields first, then its creation
    controller = holder->AddComponent<DiamondController>();
    controller->m_DiamondStashParent = group;
    controller->m_DiamondStashCount = count;
    controller->m_DiamondSummonPrefab = &iconTemplate;
    holder->SetActive(true);
    return controller;
  }
  // The count text is a permanent child of the group, so one is taken off. The group is null until
  // StartWithCounter has run.
  int Icons() { return int(group->transform()->childCount()) - 1; }  // beside the count text

  GameManager* gm = nullptr;
  GameObject* group = nullptr;
  Text* count = nullptr;
  DiamondController* controller = nullptr;
  // Kept in the fixture because the controller and the diamond hold plain pointers to them for as
  // long as a test runs.
  Template iconTemplate, effectTemplate;
};

TEST_F(DiamondTest, CountTextIsPlainBelowAThousandAndThousandsFromThere) {
  // Thousands are cut off, not rounded: 12999 gives 12, shown as "12K".
  const std::pair<int, const char*> cases[] = {{0, "0"}, {1, "1"}, {999, "999"}, {1000, "1K"}, {1234, "1K"}, {12999, "12K"}};
  for (auto [n, text] : cases) EXPECT_EQ(DiamondController::CountText(n), text) << n;
  EXPECT_EQ(DiamondController::DiamondCountKey(), Application::identifier() + "Diamond");
}

TEST_F(DiamondTest, FirstLaunchShowsZeroAndThePickupCountsWhenTheIconsFadeEnds) {
  StartWithCounter();
  EXPECT_EQ(count->text(), "0");
  Time::SetTimeScale(0.3f);  // the flight is unaffected by slow motion
  gm->DiamondAcquired({0, 0, 10});
  Frame();
  EXPECT_EQ(Icons(), 1);
  // With the frame above this is about 1.12 s after the pickup, still short of the fade's end; the
  // next 0.1 s goes past it.
  Seconds(1.1f);
  EXPECT_EQ(count->text(), "0");
  EXPECT_EQ(DiamondController::DiamondCount(), 0);
  Seconds(0.1f);  // the fade ends 1.15 s after the pickup
  EXPECT_EQ(count->text(), "1");
  EXPECT_EQ(DiamondController::DiamondCount(), 1);
  Frame();
  EXPECT_EQ(Icons(), 0);
}

TEST_F(DiamondTest, AThousandthDiamondShowsAsOneKUntilTheNextStart) {
  Prefs::SetInt(DiamondController::DiamondCountKey(), 999);
  StartWithCounter();
  EXPECT_EQ(count->text(), "999");
  gm->DiamondAcquired({0, 0, 0});
  Seconds(1.3f);
  EXPECT_EQ(count->text(), "1K");

  // The next start of the game shows the stored total as a plain number.
  GameObject* canvasObject = controller->gameObject()->transform()->parent()->gameObject();
  Destroy(controller->gameObject());
  // Lets the destruction finish, so that the old controller is gone before its replacement takes
  // over the same text.
  Frame();
  MakeController(canvasObject);
  // The text set at the start bypasses the shortening that CountText does, so the same total that
  // read "1K" now reads "1000".
  EXPECT_EQ(count->text(), "1000");
}

TEST_F(DiamondTest, QuickPickupsEachAddOneAndTheCounterSpringsBackToItsScale) {
  StartWithCounter();
  for (int i = 0; i < 3; ++i) {
    gm->DiamondAcquired({float(i), 0, 5});
    // Four frames are about 0.07 s, so all three pickups fall within 0.2 s and their icons, each
    // lasting 1.15 s, are in flight together.
    Seconds(4 * kFrame);  // each lands while the last one's punch swings
  }
  EXPECT_EQ(Icons(), 3);
  Seconds(1.3f);
  EXPECT_EQ(DiamondController::DiamondCount(), 3);
  EXPECT_EQ(count->text(), "3");
  Seconds(0.5f);
  // A punch that took the half-swung scale of the one before as its resting scale would leave the
  // group at something other than 1.
  EXPECT_FLOAT_EQ(group->transform()->localScale().x, 1.0f);
  EXPECT_EQ(Icons(), 0);
}

TEST_F(DiamondTest, ADiamondCollectedTwiceByItsNodeCountsOnceAndPlaysItsPickup) {
  SoundData pickup{"DiamondPickUp", nullptr, 0.9f, 0.7f};
  auto clip = AudioClip::FromSamples("pickup", 1, 44100, std::vector<int16_t>(4410));
  pickup.AudioClip = clip.get();
  // The pickup sound is listed second on purpose: a failed lookup returns the first entry, so it
  // would show up as "Caught".
  config.GameCalibration.SoundFX = {SoundData{"Caught", clip.get(), 1, 1}, pickup};
  GameObject* sounds = GameObject::Create("Sounds");
  for (int i = 0; i < 4; ++i) sounds->AddComponent<AudioSource>()->SetPlayOnAwake(false);
  std::vector<std::string> played;
  sounds->AddComponent<SoundManager>()->OnSoundPlayed.AddCallback(
      static_cast<Object*>(nullptr), [&](const std::string& d, AudioSource*, float, float) { played.push_back(d); });
  StartWithCounter();

  GameObject* nodeObject = GameObject::Create("Node");
  auto* node = nodeObject->AddComponent<NodePosition>();
  GameObject* diamondObject = GameObject::Create("Diamond", nodeObject->transform());
  diamondObject->SetActive(false);
  auto* diamond = diamondObject->AddComponent<Diamond>();
  diamond->m_DiamondEffect = &effectTemplate;
  diamond->m_Mesh = GameObject::Create("Gem", diamondObject->transform())->AddComponent<MeshRenderer>();
  diamondObject->SetActive(true);
  node->m_Diamond = diamond;
  Seconds(0.5f);
  EXPECT_GT(diamondObject->transform()->localPosition().y, 0.1f);  // bobbing

  node->GetDiamond();
  // The second call has to change nothing, which the single sound here and the count of 1 at the
  // end confirm.
  node->GetDiamond();
  // The gem disappears at once, but its object stays active to carry the effect and is switched
  // off between 1.4 and 1.6 s after the pickup.
  EXPECT_FALSE(diamond->m_Mesh->enabled());
  EXPECT_NE(diamondObject->transform()->Find("Sparkle"), nullptr);
  EXPECT_EQ(played, std::vector<std::string>{"DiamondPickUp"});
  Seconds(1.4f);
  EXPECT_TRUE(diamondObject->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(diamondObject->activeSelf());
  EXPECT_EQ(DiamondController::DiamondCount(), 1);
  EXPECT_EQ(count->text(), "1");
}

}  // namespace
