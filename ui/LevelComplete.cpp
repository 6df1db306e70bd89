/*
 * Plays the level-complete sequence from tweens that OnEnable schedules together. OnEnable first
 * puts the parts into their hidden starting state, then sets up independent steps with their own
 * delays; only the stars are chained, popping once the ray group has finished scaling. Every tween
 * carries this component as its id, so OnDisable and OnDestroy can end them all with one Kill.
 * OnDisable also removes the next button's listeners, which the following showing adds again.
 */
#include "ui/LevelComplete.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/GameManagerLookup.h"
#include "ui/PanelGraphics.h"

using engine::Ease;
using engine::Tween;
using engine::Vector3;

TIPTOE_COMPONENT(LevelComplete, engine::Behaviour) {
  type.Field("BackgroundImage", &LevelComplete::BackgroundImage);
  type.Field("NextButtonText", &LevelComplete::NextButtonText);
  type.Field("LevelClearedText", &LevelComplete::LevelClearedText);
  type.Field("SuccessMessageText", &LevelComplete::SuccessMessageText);
  type.Field("NextButtonBtn", &LevelComplete::NextButtonBtn);
  type.Field("RotatingRay", &LevelComplete::RotatingRay);
  type.Field("RayParent", &LevelComplete::RayParent);
  type.Field("Stars", &LevelComplete::Stars);
}

namespace {
constexpr float kBackgroundAlpha = 0.4f;
constexpr float kCaptionDelay = 1.5f;
constexpr float kCaptionFade = 0.25f;
constexpr float kRayScaleIn = 0.5f;
constexpr float kMessageAt = 0.35f;
constexpr float kClearedAt = 0.75f;
constexpr float kBounceIn = 0.5f;
constexpr float kBounceFrom = 1.5f;
constexpr float kBackgroundShowAt = 10.0f;
// Counted from the moment the background is activated at 10 s, so the fade starts at 20 s and ends
// at 22 s.
constexpr float kBackgroundFadeDelay = 10.0f;
constexpr float kBackgroundFade = 2.0f;
constexpr float kStarInterval = 0.25f;
constexpr float kStarPop = 0.1f;
constexpr float kStarSettle = 0.15f;
constexpr float kRayDegreesPerSecond = 30.0f;

// Shows a label and bounces it from 1.5 times down to its own scale.
void BounceIn(engine::Text* label, const engine::Object* owner) {
  label->gameObject()->SetActive(true);
  // The end value is the scale the label has at the time of the call, so a size set in the scene
  // is kept.
  Tween::Scale(label->transform(), label->transform()->localScale(), kBounceIn)
      .From(kBounceFrom)
      .SetEase(Ease::OutBounce)
      .SetUpdate(true)
      .SetId(owner);
}
}  // namespace

void LevelComplete::OnEnable() {
  for (const auto& star : Stars) {
    if (!star) continue;
    // Zero scale is where PopStars begins: it activates the stars together, and each stays
    // invisible until its own delay has passed.
    star->SetLocalScale(Vector3(0));
    star->gameObject()->SetActive(false);
  }
  if (BackgroundImage) {
    SetAlpha(*BackgroundImage, kBackgroundAlpha);
    BackgroundImage->gameObject()->SetActive(false);
  }
  if (SuccessMessageText) SuccessMessageText->gameObject()->SetActive(false);
  if (LevelClearedText) LevelClearedText->gameObject()->SetActive(false);
  GameManager* gm = FindGameManager();
  if (LevelClearedText && gm) LevelClearedText->SetText(fmt::format("Level {0} Cleared!", gm->GetLevelRank()));

  // The next button does nothing until its caption has faded in.
  if (NextButtonText) {
    // The caption's own alpha is the fade's target, so it has to be read before the next line sets
    // it to zero.
    const float alpha = NextButtonText->color().w;
    SetAlpha(*NextButtonText, 0);
    engine::Ref<engine::Button> next = NextButtonBtn;
    Tween::Fade(NextButtonText.Get(), alpha, kCaptionFade)
        .SetDelay(kCaptionDelay)
        .SetUpdate(true)
        .SetId(this)
        .OnComplete([next] {
          // The manager is looked up when the fade ends, 1.5 s + 0.25 s = 1.75 s after enabling,
          // not held from the start.
          GameManager* manager = GameManager::Instance();
          if (next && manager) next->onClick.AddListener(manager, &GameManager::NextLevel);
        });
  }
  // This tween's completion is what starts the stars, so without a RayParent they stay hidden.
  if (RayParent)
    Tween::Scale(RayParent.Get(), RayParent->localScale(), kRayScaleIn).From(0.0f).SetUpdate(true).SetId(this).OnComplete([this] {
      PopStars();
    });

  engine::Ref<engine::Text> message = SuccessMessageText;
  Tween::DelayedCall(kMessageAt, [message, this] {
    GameManager* manager = GameManager::Instance();
    if (!message || !manager) return;
    // An empty list leaves the scene's text: there is nothing to draw from.
    const std::vector<std::string>& messages = manager->GameCalibration().CustomMessage;
    if (!messages.empty()) message->SetText(messages[size_t(engine::Random::Range(0, int(messages.size())))]);
    BounceIn(message.Get(), this);
  }).SetUpdate(true).SetId(this);
  engine::Ref<engine::Text> cleared = LevelClearedText;
  Tween::DelayedCall(kClearedAt, [cleared, this] {
    if (cleared) BounceIn(cleared.Get(), this);
  }).SetUpdate(true).SetId(this);
  engine::Ref<engine::Image> background = BackgroundImage;
  Tween::DelayedCall(kBackgroundShowAt, [background, this] {
    if (!background) return;
    // Made transparent before it is activated; otherwise it would show at the 0.4 set in OnEnable
    // throughout the fade's delay.
    SetAlpha(*background, 0);
    background->gameObject()->SetActive(true);
    Tween::Fade(background.Get(), kBackgroundAlpha, kBackgroundFade).SetDelay(kBackgroundFadeDelay).SetUpdate(true).SetId(this);
  }).SetUpdate(true).SetId(this);
}

void LevelComplete::PopStars() {
  for (size_t i = 0; i < Stars.size(); ++i) {
    engine::RectTransform* star = Stars[i].Get();
    if (!star) continue;
    star->gameObject()->SetActive(true);
    // Each star grows to 1.5 in 0.1 s, then settles to 1 in 0.15 s. The delay grows by 0.25 s per
    // list entry, so the third star starts 0.5 s after the first; an unassigned entry still takes
    // up its turn.
    Tween::Scale(star, kBounceFrom, kStarPop)
        .SetEase(Ease::OutBounce)
        .SetDelay(float(i) * kStarInterval)
        .SetUpdate(true)
        .SetId(this)
        .OnComplete([star, this] { Tween::Scale(star, 1.0f, kStarSettle).SetUpdate(true).SetId(this); });
  }
}

void LevelComplete::Update() {
  // At 30 degrees a second the ray needs 12 s for a full turn.
  if (RotatingRay) RotatingRay->Rotate(Vector3(0, 0, 1), kRayDegreesPerSecond * engine::Time::DeltaTime());
}

void LevelComplete::OnDisable() {
  // The timeline belongs to one showing: a screen shown again starts it afresh.
  Tween::Kill(static_cast<const engine::Object*>(this));
  // Undoes the zero scale from OnEnable, also for stars whose pop was cut short.
  for (const auto& star : Stars)
    if (star) star->SetLocalScale(Vector3(1));
  // Each showing adds a NextLevel listener; without this, one press after several showings would
  // call it several times.
  if (NextButtonBtn) NextButtonBtn->onClick.RemoveAllListeners();
}

// The delayed callbacks capture this, so none may outlive the component.
void LevelComplete::OnDestroy() { Tween::Kill(static_cast<const engine::Object*>(this)); }
