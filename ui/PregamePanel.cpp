/*
 * Drives the waiting screen through a level's cycle. Awake subscribes to the game manager and the
 * toggle buttons, then paints the stored switches. While the panel is enabled, the label and hold
 * icon blink. Loading a level fades the graphics in, starting one fades them out and then
 * deactivates the panel, and failing deactivates it at once. The three click handlers share one
 * routine that flips a flag in the game manager, recolours the button and reports the press.
 */
#include "ui/PregamePanel.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/GameManagerLookup.h"
#include "ui/ButtonSound.h"

using engine::Tween;

TIPTOE_COMPONENT(PregamePanel, engine::Behaviour) {
  type.Field("m_TapToStartTMP", &PregamePanel::m_TapToStartTMP);
  type.Field("m_HoldIcon", &PregamePanel::m_HoldIcon);
  type.Field("m_BGMusicToggle", &PregamePanel::m_BGMusicToggle);
  type.Field("m_SFXToggle", &PregamePanel::m_SFXToggle);
  type.Field("m_VibrateToggle", &PregamePanel::m_VibrateToggle);
}

namespace {
// A blink runs from alpha 1 down to 0.2 in one second, then jumps back to 1, because the loop
// restarts instead of reversing.
constexpr float kBlinkAlpha = 0.2f;
constexpr float kBlinkSeconds = 1.0f;
constexpr float kPanelFadeSeconds = 0.5f;
constexpr float kPunchSeconds = 0.25f;

// Gives null for an unset button as well as for one without an image, so callers need a single
// null check per graphic.
engine::Image* ImageOf(const engine::Ref<engine::Button>& button) {
  return button ? button->GetComponent<engine::Image>() : nullptr;
}
}  // namespace

// The game manager has to be looked up first: both the subscriptions and InitializeDefaults go
// through m_GameManager. Without one, the buttons are still wired, but Toggle then returns without
// doing anything.
void PregamePanel::Awake() {
  m_GameManager = FindGameManager();
  if (GameManager* gm = m_GameManager.Get()) {
    gm->OnLevelStarted.Add(this, &PregamePanel::onLevelStarted);
    gm->OnLevelLoaded.Add(this, &PregamePanel::onLevelLoaded);
    gm->OnLevelFailed.Add(this, &PregamePanel::onLevelFailed);
  }
  if (m_SFXToggle) m_SFXToggle->onClick.AddListener(this, &PregamePanel::SFXToggle_OnClick);
  if (m_BGMusicToggle) m_BGMusicToggle->onClick.AddListener(this, &PregamePanel::BGMusic_OnClick);
  if (m_VibrateToggle) m_VibrateToggle->onClick.AddListener(this, &PregamePanel::Vibrate_OnClick);
  InitializeDefaults();
}

// Paints only the switches that are off. An image whose feature is on keeps its scene colour,
// since kOnColor is first applied when a click turns the feature back on.
void PregamePanel::InitializeDefaults() {
  GameManager* gm = m_GameManager.Get();
  if (!gm) return;
  const std::pair<engine::Button*, bool> toggles[] = {
      {m_SFXToggle.Get(), gm->SoundOff()}, {m_VibrateToggle.Get(), gm->VibrationOff()}, {m_BGMusicToggle.Get(), gm->BGMusicOff()}};
  for (const auto& [button, off] : toggles)
    if (engine::Image* image = button ? button->GetComponent<engine::Image>() : nullptr; image && off)
      image->SetColor(kOffColor);
}

void PregamePanel::SetTextColors(const ::ColorThemeData& i_ColorTheme) {
  if (m_TapToStartTMP) m_TapToStartTMP->SetColor(i_ColorTheme.InputGuideColor);
  if (m_HoldIcon) m_HoldIcon->SetColor(i_ColorTheme.InputGuideColor);
}

void PregamePanel::OnEnable() {
  // Both graphics blink under the label's identity, so that disabling the panel stops them.
  const engine::Object* tag = m_TapToStartTMP.Get();
  // The zero-length fades come first to bring alpha back to 1. onLevelStarted fades both graphics
  // to 0, and a restarting loop repeats from the alpha it began with, so without them a reopened
  // panel could blink from invisible.
  engine::Graphic* blinking[] = {m_HoldIcon.Get(), m_TapToStartTMP.Get()};
  for (engine::Graphic* g : blinking)
    if (g) Tween::Fade(g, 1, 0).SetUpdate(true).SetId(tag);
  for (engine::Graphic* g : blinking)
    if (g) Tween::Fade(g, kBlinkAlpha, kBlinkSeconds).SetLoops(-1, engine::LoopType::Restart).SetUpdate(true).SetId(tag);
}

void PregamePanel::OnDisable() {
  // The cast yields the same base-class pointer that OnEnable used as the tag, so one call ends
  // the endless loops of both graphics.
  if (m_TapToStartTMP) Tween::Kill(static_cast<const engine::Object*>(m_TapToStartTMP.Get()));
}

void PregamePanel::SFXToggle_OnClick() {
  Toggle(m_SFXToggle.Get(), &GameManager::SoundOff, &GameManager::SetSoundOff, &GameManager::SFXPressed);
}

void PregamePanel::BGMusic_OnClick() {
  Toggle(m_BGMusicToggle.Get(), &GameManager::BGMusicOff, &GameManager::SetBGMusicOff, &GameManager::BGMusicPressed);
}

void PregamePanel::Vibrate_OnClick() {
  Toggle(m_VibrateToggle.Get(), &GameManager::VibrationOff, &GameManager::SetVibrationOff, &GameManager::VibrationPressed);
}

// The member pointers choose which feature is switched; the sequence is the same for all three.
// With sound on, wasOff is false, so the flag becomes true and the image turns grey; the next
// click reverses both.
void PregamePanel::Toggle(engine::Button* i_Button, FlagGetter i_IsOff, FlagSetter i_SetOff, PressCall i_Pressed) {
  GameManager* gm = m_GameManager.Get();
  if (!i_Button || !gm) return;
  Tween::PunchScale(i_Button->transform(), engine::Vector3(0.2f), kPunchSeconds, 10, 1).SetUpdate(true);
  engine::Image* image = i_Button->GetComponent<engine::Image>();
  // Read before the flag is written, because the old value decides both the new flag and the
  // colour. The flag must also be stored before the press is reported: SoundManager's press
  // handlers take no argument and read the flag back from the game manager.
  const bool wasOff = (gm->*i_IsOff)();
  (gm->*i_SetOff)(!wasOff);
  if (image) image->SetColor(wasOff ? kOnColor : kOffColor);
  (gm->*i_Pressed)();
  PlayButtonClick();  // after the switch, so turning sound effects off is silent
}

// Brings back what onLevelStarted faded out, the sound effects image included.
void PregamePanel::onLevelLoaded(int) {
  engine::Graphic* graphics[] = {m_TapToStartTMP.Get(), m_HoldIcon.Get(), ImageOf(m_BGMusicToggle), ImageOf(m_VibrateToggle),
                                 ImageOf(m_SFXToggle)};
  for (engine::Graphic* g : graphics)
    if (g) Tween::Fade(g, 1, kPanelFadeSeconds).SetUpdate(true);
}

void PregamePanel::onLevelStarted(int) {
  // The sound effects image is left out of this list because its fade, started below, also carries
  // the callback that closes the panel.
  engine::Graphic* graphics[] = {m_TapToStartTMP.Get(), m_HoldIcon.Get(), ImageOf(m_BGMusicToggle), ImageOf(m_VibrateToggle)};
  for (engine::Graphic* g : graphics)
    if (g) Tween::Fade(g, 0, kPanelFadeSeconds).SetUpdate(true);
  engine::GameObject* panel = gameObject();
  // All the fades last 0.5 s, so the panel is switched off when they are done and not while they
  // are visible. Without that image there is no fade to wait for, and the panel closes at once.
  if (engine::Image* last = ImageOf(m_SFXToggle))
    Tween::Fade(last, 0, kPanelFadeSeconds).SetUpdate(true).OnComplete([panel] { panel->SetActive(false); });
  else
    gameObject()->SetActive(false);
}

// No fade here: UIManager shows the failed screen on the same event.
void PregamePanel::onLevelFailed(int) { gameObject()->SetActive(false); }
