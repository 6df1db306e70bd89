/*
 * Checks when a haptic reaches the device layer, by installing a facility that records calls in
 * place of the real one. A request goes to the haptic manager, which passes it on and announces it
 * if the platform is iOS and haptics are enabled. The same conditions decide whether the facility
 * is initialised and later released. The second test takes the longer path, from a game over
 * through the calibration to the facility, and adds the player's own switch for vibration.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/storage/Prefs.h"
#include "services/HapticManager.h"
#include "services/HapticsFacility.h"
#include "services/Managers.h"
#include "tests/game/GameWorld.h"

using namespace engine;
using QuorvaneSDKSlim::HapticManager;
using QuorvaneSDKSlim::HapticsFacility;

namespace {

// Kept apart from the facility so that the counts can still be read whatever happens to the
// installed object.
struct FacilityLog {
  int initialised = 0, released = 0;
  std::vector<HapticTypes> played;
};

class RecordingHaptics : public HapticsFacility {
 public:
  // Holds a reference, so the log must outlive the installed facility.
  explicit RecordingHaptics(FacilityLog& log) : log_(log) {}
  void Initialise() override { ++log_.initialised; }
  void Release() override { ++log_.released; }
  void Play(HapticTypes i_Haptic) override { log_.played.push_back(i_Haptic); }

 private:
  FacilityLog& log_;
};

class HapticTest : public testgame::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    HapticsFacility::Install(std::make_unique<RecordingHaptics>(log));
  }
  // The world goes first, so that managers being destroyed can still release the recording
  // facility. Installing null afterwards drops it before the log it refers to disappears with the
  // fixture.
  void TearDown() override {
    GameWorld::TearDown();
    HapticsFacility::Install(nullptr);
  }
  // The enabled flag is set before the haptic manager is added, so it is in place from that
  // component's first moment.
  HapticManager* MakeManagers(bool enabled) {
    GameObject* root = GameObject::Create("Managers");
    auto* managers = root->AddComponent<QuorvaneSDKSlim::Managers>();
    managers->IsHapticEnabled = enabled;
    auto* haptics = GameObject::Create("Haptics", root->transform())->AddComponent<HapticManager>();
    managers->HapticManager = haptics;
    return haptics;
  }
  // Hides the event log inherited from GameWorld: in these tests, log means the facility's record.
  FacilityLog log;
};

TEST_F(HapticTest, PlaysOnlyOnIosWithHapticsEnabled) {
  struct Case {
    Platform platform;
    bool enabled;
    bool plays;
  };
  for (Case c : {Case{Platform::IOS, true, true}, Case{Platform::IOS, false, false}, Case{Platform::Android, true, false},
                 Case{Platform::Desktop, true, false}}) {
    SCOPED_TRACE(testing::Message() << PlatformName(c.platform) << (c.enabled ? " enabled" : " disabled"));
    // Resets the values in place, so the reference held by the installed facility stays valid.
    log = {};
    Application::SetPlatform(c.platform);
    HapticManager* haptics = MakeManagers(c.enabled);
    std::vector<HapticTypes> announced;
    HapticManager::OnHapticPlayed.AddCallback(haptics, [&](HapticTypes t) { announced.push_back(t); });
    Frame();
    haptics->Haptic(HapticTypes::HeavyImpact);
    // Release happens when the managers are destroyed, so this has to come before the counts are
    // compared. A facility that was never initialised must not be released either.
    runtime.DestroyAllImmediate();

    const std::vector<HapticTypes> expected = c.plays ? std::vector{HapticTypes::HeavyImpact} : std::vector<HapticTypes>{};
    EXPECT_EQ(log.played, expected);
    EXPECT_EQ(announced, expected);
    EXPECT_EQ(log.initialised, c.plays ? 1 : 0);
    EXPECT_EQ(log.released, c.plays ? 1 : 0);
  }
}

// The haptic type comes from the calibration and is set to Warning, so a hard-coded type would be
// noticed.
TEST_F(HapticTest, GameOverPlaysTheCalibratedHapticUnlessVibrationIsOff) {
  Application::SetPlatform(Platform::IOS);
  MakeManagers(true);
  config.GameCalibration.HapticType = HapticTypes::Warning;
  GameManager* gm = StartGame();
  gm->GameStart();
  gm->GameOver();
  EXPECT_EQ(log.played, std::vector{HapticTypes::Warning});

  gm->ReloadLevel();
  Frame();
  // The preference changes while the managers are already running and must still count at the next
  // game over: the number of played haptics stays at 1.
  Prefs::SetInt("VibrationOff", 1);
  gm->GameStart();
  gm->GameOver();
  EXPECT_EQ(log.played.size(), 1u);
}

}  // namespace
