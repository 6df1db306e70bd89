#pragma once
// The panel shown while a level waits for its first touch: a blinking tap-to-start label, a hold
// icon, and three toggles (music, sound effects, vibration) whose off flags are kept in the
// store. A toggle's image is white while its feature is on and grey while it is off.
#include "engine/core/Ref.h"
#include "game/ColorThemeData.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class GameManager;

class PregamePanel : public engine::Behaviour {
 public:
  static constexpr engine::Color kOffColor{0.5f, 0.5f, 0.5f, 1};
  static constexpr engine::Color kOnColor{1, 1, 1, 1};

  // Scene data.
  engine::Ref<engine::Text> m_TapToStartTMP;
  engine::Ref<engine::Image> m_HoldIcon;
  engine::Ref<engine::Button> m_BGMusicToggle;
  engine::Ref<engine::Button> m_SFXToggle;
  engine::Ref<engine::Button> m_VibrateToggle;

 private:
  engine::Ref<GameManager> m_GameManager;

 public:
  // The level root hands over the level's theme.
  void SetTextColors(const ::ColorThemeData& i_ColorTheme);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SFXToggle_OnClick();
  void BGMusic_OnClick();
  void Vibrate_OnClick();

 private:
  using FlagGetter = bool (GameManager::*)() const;
  using FlagSetter = void (GameManager::*)(bool);
  using PressCall = void (GameManager::*)();
  void Toggle(engine::Button* i_Button, FlagGetter i_IsOff, FlagSetter i_SetOff, PressCall i_Pressed);
  void InitializeDefaults();
  void onLevelStarted(int i_Level);
  void onLevelLoaded(int i_Level);
  void onLevelFailed(int i_Level);
};
