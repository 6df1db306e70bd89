/*
 * Mirrors the state of the current LocalAdMediation onto a canvas built from a template, and
 * passes the player's close back to it. Awake builds the canvas once and keeps references to its
 * named parts; LateUpdate then polls the mediation instead of listening to its events. No ad state
 * is stored here, so the mediation remains its single owner.
 */
#include "services/local/LocalAdScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/ExtensionMethods.h"
#include "services/local/LocalAdMediation.h"

namespace QuorvaneSDKSlim::local {

LocalAdScreen* LocalAdScreen::Create() {
  engine::GameObject* holder = engine::GameObject::Create("[Outside] AdScreen");
  engine::DontDestroyOnLoad(holder);
  return holder->AddComponent<LocalAdScreen>();
}

// Either failure leaves m_FullScreen null, which LateUpdate takes as the sign to do nothing. A
// named part that the template lacks is left null too, and its uses check for that.
void LocalAdScreen::Awake() {
  engine::DataErrors problems;
  const engine::Template* screen = engine::AssetDatabase::Default().Load<engine::Template>(k_TemplatePath, problems);
  if (!screen) {
    engine::Log::Warning("The ad screen cannot be built from {}: ads run without being shown", k_TemplatePath);
    return;
  }
  engine::GameObject* root = engine::Instantiate(screen, transform());
  if (!root) {  // the template's problems are logged by Instantiate
    engine::Log::Warning("The ad screen cannot be built from {}: ads run without being shown", k_TemplatePath);
    return;
  }
  auto find = [&](const char* name) -> engine::GameObject* {
    engine::Transform* found = ExtensionMethods::FindDeepChild(root->transform(), name);
    return found ? found->gameObject() : nullptr;
  };
  m_Banner = find("Banner");
  m_FullScreen = find("FullScreen");
  m_CloseButton = find("CloseButton");
  if (engine::GameObject* kind = find("Kind")) m_Kind = kind->GetComponent<engine::Text>();
  if (engine::GameObject* countdown = find("Countdown")) m_Countdown = countdown->GetComponent<engine::Text>();
  if (m_CloseButton)
    if (auto* button = m_CloseButton->GetComponent<engine::Button>()) button->onClick.AddListener(this, &LocalAdScreen::OnClosePressed);
}

void LocalAdScreen::LateUpdate() {
  LocalAdMediation* ads = LocalAdMediation::Current();
  if (!ads || !m_FullScreen) return;
  // SetActive is called on a change only, not on every frame.
  if (m_Banner && m_Banner->activeSelf() != ads->bannerVisible()) m_Banner->SetActive(ads->bannerVisible());

  const LocalAdMediation::FullScreen showing = ads->showing();
  const bool open = showing != LocalAdMediation::FullScreen::None;
  if (m_FullScreen->activeSelf() != open) m_FullScreen->SetActive(open);
  if (!open) return;

  const bool rewarded = showing == LocalAdMediation::FullScreen::RewardedVideo;
  const float left = std::max(0.0f, ads->showingLength() - ads->showingSeconds());
  // With actByItself on, the mediation's own timer ends the video, so this must stay out of its
  // way. The call closes the ad, which makes the values read above stale; hence the return.
  if (rewarded && left <= 0 && !ads->actsByItself()) {
    ads->VideoRanToEnd();
    return;
  }
  // Rounded up, so 4.2 seconds left reads as 5 and the count does not reach 0 while time remains.
  const int seconds = int(std::ceil(left));
  if (m_Kind) m_Kind->SetText(rewarded ? "REWARDED VIDEO" : "HOUSE AD");
  if (m_Countdown)
    m_Countdown->SetText(rewarded ? fmt::format("Reward in {}", seconds) : left > 0 ? fmt::format("Close in {}", seconds) : "");
  const bool closable = rewarded || left <= 0;
  if (m_CloseButton && m_CloseButton->activeSelf() != closable) m_CloseButton->SetActive(closable);
}

void LocalAdScreen::OnClosePressed() {
  if (LocalAdMediation* ads = LocalAdMediation::Current()) ads->PlayerCloses();
}

}  // namespace QuorvaneSDKSlim::local
