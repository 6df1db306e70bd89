#pragma once
// Shows the local ad network's ads over the game as a canvas of its own (drawn by the desktop
// program, kept headless in the simulator): the banner along the bottom while it is up, and a
// full-screen house ad while an interstitial or a rewarded video is open, with a countdown. An
// interstitial's close button appears when its countdown ends; a rewarded video can be closed at
// any time, and rewards only when it runs to its end.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
class Button;
}  // namespace engine

namespace QuorvaneSDKSlim::local {

class LocalAdScreen : public engine::Behaviour {
 public:
  static constexpr const char* k_TemplatePath = "templates/ui/ad_screen.json";
  // Adds the screen to the running scene, kept across scene loads.
  static LocalAdScreen* Create();

  void Awake() override;
  void LateUpdate() override;

 private:
  void OnClosePressed();

  engine::Ref<engine::GameObject> m_Banner, m_FullScreen, m_CloseButton;
  engine::Ref<engine::Text> m_Kind, m_Countdown;
};

}  // namespace QuorvaneSDKSlim::local
