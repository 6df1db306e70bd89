/*
 * Runs the failure screen in two strands: tweens scheduled on enabling bring in the message and
 * buttons, while Update advances TimeNow and draws the continue offer from it. OnEnable either
 * opens the offer or marks it as expired and shows the restart button at once. The offer and the
 * restart button can be on screen together, because the restart delay is separate from the offer's
 * length. The tweens carry this component as their id, and OnDisable ends them, clears the restart
 * listener and closes the offer.
 */
#include "ui/LevelFailed.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/GameManagerLookup.h"
#include "services/AdsManager.h"
#include "ui/ButtonSound.h"
#include "ui/PanelGraphics.h"

using engine::Tween;

TIPTOE_COMPONENT(LevelFailed, engine::Behaviour) {
  type.Field("BackgroundImage", &LevelFailed::BackgroundImage);
  type.Field("NextButtonText", &LevelFailed::NextButtonText);
  type.Field("NextButtonBtn", &LevelFailed::NextButtonBtn);
  type.Field("FailedMessageText", &LevelFailed::FailedMessageText);
  type.Field("ContinuePanel", &LevelFailed::ContinuePanel);
  type.Field("Timer", &LevelFailed::Timer);
  type.Field("CircleBar", &LevelFailed::CircleBar);
  type.Field("ContinueButton", &LevelFailed::ContinueButton);
  type.Field("ContinueTimer", &LevelFailed::ContinueTimer);
  type.Field("RestartTimerDelay", &LevelFailed::RestartTimerDelay);
}

namespace {
constexpr float kBackgroundFade = 0.15f;
constexpr float kMessageAt = 0.15f;
constexpr float kContinueButtonAt = 0.15f;
constexpr float kMessageIn = 0.5f;
constexpr float kMessageFrom = 1.5f;
constexpr float kRestartFade = 0.25f;
constexpr float kPunchSeconds = 0.5f;
// With the default 5 s offer, 1 - 99 / 5 is below zero and clamps to an empty ring, the countdown
// reads 0 and the panel stays closed.
constexpr float kExpired = 99;  // no offer: over before it starts

// Returns null for an empty list, so the caller keeps the label's present text. The result points
// into the list itself and is valid only while that list is unchanged.
const std::string* Draw(const std::vector<std::string>& messages) {
  if (messages.empty()) return nullptr;
  return &messages[size_t(engine::Random::Range(0, int(messages.size())))];
}
}  // namespace

void LevelFailed::OnEnable() {
  if (FailedMessageText) FailedMessageText->gameObject()->SetActive(false);
  if (BackgroundImage) Tween::Fade(BackgroundImage.Get(), BackgroundImage->color().w, kBackgroundFade).From(0.0f).SetUpdate(true).SetId(this);
  if (NextButtonText) {
    // ShowRestartButton fades the caption up from this zero.
    SetAlpha(*NextButtonText, 0);
    NextButtonText->gameObject()->SetActive(false);
  }
  GameManager* gm = FindGameManager();
  // A missing game manager is treated like having no continues left.
  if (!gm || gm->MaxContinueCounter() < 1) {
    TimeNow = kExpired;
    ShowRestartButton();
  } else {
    OpenContinueOffer();
  }
  Tween::DelayedCall(kMessageAt, [this] { ShowFailureMessage(); }).SetUpdate(true).SetId(this);
}

void LevelFailed::ShowFailureMessage() {
  GameManager* gm = FindGameManager();
  if (!FailedMessageText || !gm) return;
  engine::Text* label = FailedMessageText.Get();
  const auto& calibration = gm->GameCalibration();
  if (gm->GameOverReason() == GameOverType::DEFAULT) {
    if (const std::string* text = Draw(calibration.CustomFailedMessage)) label->SetText(*text);
    Tween::Scale(label->transform(), label->transform()->localScale(), kMessageIn)
        .From(kMessageFrom)
        .SetEase(engine::Ease::OutBounce)
        .SetUpdate(true)
        .SetId(this);
  } else {
    if (const std::string* text = Draw(calibration.CustomMissedMessage)) label->SetText(*text);
    Tween::Fade(label, label->color().w, kMessageIn).From(1.0f).SetUpdate(true).SetId(this);
  }
  // Activated last, once the text and the entrance tween are set, so the previous message is never
  // seen. Both branches rely on it, since OnEnable hides the label.
  label->gameObject()->SetActive(true);
}

void LevelFailed::OpenContinueOffer() {
  if (ContinuePanel) ContinuePanel->SetActive(true);
  if (ContinueButton) {
    ContinueButton->gameObject()->SetActive(false);
    // OnDisable leaves this button's listeners alone, so they are cleared here before one is
    // added. Otherwise an offer left unused would make the next press ask for two videos.
    ContinueButton->onClick.RemoveAllListeners();
  }
  if (Timer) SetNumber(*Timer, int(ContinueTimer));
  if (ContinueButton) ContinueButton->onClick.AddListener(this, &LevelFailed::ContinueWithRewardVideo);
  engine::Ref<engine::Button> button = ContinueButton;
  Tween::DelayedCall(kContinueButtonAt, [button, this] {
    if (!button) return;
    button->gameObject()->SetActive(true);
    Tween::PunchScale(button->transform(), engine::Vector3(0.2f), kPunchSeconds, 10, 1).SetUpdate(true).SetId(this);
  }).SetUpdate(true).SetId(this);
  // With the default values the restart button appears after 1 s, while the offer still has 4 s to
  // run.
  Tween::DelayedCall(RestartTimerDelay, [this] { ShowRestartButton(); }).SetUpdate(true).SetId(this);
  // Restarts the clock that Update reads; a previous showing may have left it expired.
  TimeNow = 0;
}

void LevelFailed::ShowRestartButton() {
  if (NextButtonText) {
    NextButtonText->gameObject()->SetActive(true);
    Tween::Fade(NextButtonText.Get(), 1, kRestartFade).SetUpdate(true).SetId(this);
  }
  GameManager* gm = FindGameManager();
  if (NextButtonBtn && gm) NextButtonBtn->onClick.AddListener(gm, &GameManager::ReloadLevel);
}

void LevelFailed::Update() {
  TimeNow += engine::Time::UnscaledDeltaTime();
  // Without an offer length there is nothing to count down, and the division below would have a
  // zero divisor.
  if (ContinueTimer <= 0) {
    if (ContinuePanel) ContinuePanel->SetActive(false);
    return;
  }
  // At 2.4 s of a 5 s offer the ring is filled to 0.52, and the countdown rounds the remaining 2.6
  // s up to 3. Rounding up keeps 0 off the label until the time has run out.
  if (CircleBar) CircleBar->SetFillAmount(std::clamp(1 - TimeNow / ContinueTimer, 0.0f, 1.0f));
  if (Timer) SetNumber(*Timer, int(std::ceil(std::clamp(ContinueTimer - TimeNow, 0.0f, ContinueTimer))));
  // The comparison avoids setting the same activity every frame. The panel closes once TimeNow
  // reaches ContinueTimer.
  if (ContinuePanel && ContinuePanel->activeSelf() != (TimeNow < ContinueTimer)) ContinuePanel->SetActive(TimeNow < ContinueTimer);
}

void LevelFailed::ContinueWithRewardVideo() {
  PlayButtonClick();
  if (QuorvaneSDKSlim::AdsManager* ads = QuorvaneSDKSlim::AdsManager::Instance())
    ads->ShowRewardVideo([](std::string) {
      // Looks the manager up when the callback runs and captures nothing from this screen, so it
      // does not depend on the screen still being there.
      if (GameManager* gm = GameManager::Instance()) gm->TryAgain();
    });
  // Further presses do nothing until OpenContinueOffer adds the listener again, even if there was
  // no ads manager to ask.
  if (ContinueButton) ContinueButton->onClick.RemoveAllListeners();
}

void LevelFailed::OnDisable() {
  // Delayed steps of this showing end with it, so none adds a listener to a hidden screen.
  Tween::Kill(static_cast<const engine::Object*>(this));
  if (NextButtonBtn) NextButtonBtn->onClick.RemoveAllListeners();
  // A later showing without a continue never opens the panel, so it must not be left open from
  // this one.
  if (ContinuePanel) ContinuePanel->SetActive(false);
}

void LevelFailed::OnDestroy() { Tween::Kill(static_cast<const engine::Object*>(this)); }
