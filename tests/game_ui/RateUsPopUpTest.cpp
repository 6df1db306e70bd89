// The rate-us offer after the levels the build settings list (3 and 10).
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "services/InteractionManager.h"
#include "services/Managers.h"
#include "tests/game_ui/UiWorld.h"

using namespace testui;

namespace {
const std::string kPopup = "Managers/Interaction/RateUsCanvas";
// Lookup by path skips inactive objects, so null means hidden as well as absent.
bool PopupShown() { return engine::GameObject::Find(kPopup) != nullptr; }
}  // namespace

class RateUsPopUpTest : public UiWorld {
 protected:
  // Plays the loaded level through: a short touch starts it, then the game is told it is complete.
  // The touch is released first so that none carries over into the completion.
  void CompleteLevel() {
    Press();
    Frame();
    Release();
    Frame();
    gm->LevelComplete();
    Seconds(1.5f);  // the completion reaches the service layer 1 s after the game's event
  }
  // Reached through the service manager, because a hidden popup can't be found by its path.
  QuorvaneSDKSlim::RateUsPopUp* Popup() {
    return QuorvaneSDKSlim::Managers::Instance()->InteractionManager->RateUsPopup.Get();
  }
};

TEST_F(RateUsPopUpTest, IsOfferedAfterTheListedLevelsOnlyAndNeverWhenTheRemoteSwitchIsOff) {
  struct Case {
    int level;
    bool enabled;
    bool shown;
  } cases[] = {{10, true, true}, {3, true, true}, {4, true, false}, {3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << (c.enabled ? "" : ", switched off"));
    engine::Prefs::SetInt("IsRateUsEnabled", c.enabled ? 1 : 0);
    Load(c.level);
    // Proves the popup exists, so that the check below means hidden and not missing.
    ASSERT_TRUE(Popup());
    EXPECT_FALSE(PopupShown());
    CompleteLevel();
    EXPECT_EQ(PopupShown(), c.shown);
    // The next round loads the whole scene again, so this one's objects must be gone first.
    runtime.DestroyAllImmediate();
  }
}

TEST_F(RateUsPopUpTest, EveryAnswerHidesThePopupAndYesOpensTheStorePage) {
  const std::pair<const char*, bool> answers[] = {{"Later", false}, {"No", false}, {"Yes", true}};
  for (const auto& [answer, opensStore] : answers) {
    SCOPED_TRACE(answer);
    Load(3);
    // Counted after loading, so addresses opened in earlier rounds don't enter the difference.
    const size_t urlsBefore = engine::Application::OpenedUrls().size();
    Popup()->ShowRateUs();
    ASSERT_TRUE(PopupShown());
    engine::EventSystem::Tap(engine::GameObject::Find(kPopup + "/Card/" + answer));
    EXPECT_FALSE(PopupShown());
    const auto& urls = engine::Application::OpenedUrls();
    EXPECT_EQ(urls.size() - urlsBefore, opensStore ? 1u : 0u);
    // The count check above doesn't stop the test, so an empty list must not reach `back()`.
    if (opensStore && !urls.empty()) {
      EXPECT_EQ(urls.back(), "market://details?id=com.tiptoe.stealth");
    }
    runtime.DestroyAllImmediate();
  }
}

TEST_F(RateUsPopUpTest, APopupWithoutANoButtonStillAnswersWithTheOtherTwo) {
  Load(3);
  // This clears the popup's reference alone. The No object stays on the card, which lets the last
  // tap reach it and find that nothing answers.
  Popup()->ButtonNo = nullptr;
  for (const char* answer : {"Later", "Yes"}) {
    Popup()->ShowRateUs();
    ASSERT_TRUE(PopupShown());
    engine::EventSystem::Tap(engine::GameObject::Find(kPopup + "/Card/" + std::string(answer)));
    EXPECT_FALSE(PopupShown()) << answer;
  }
  Popup()->ShowRateUs();
  engine::EventSystem::Tap(engine::GameObject::Find(kPopup + "/Card/No"));
  EXPECT_TRUE(PopupShown()) << "the button that is not the popup's does nothing";
}
