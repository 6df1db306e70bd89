/*
 * Shows and hides a promotion panel in step with the game manager's level events. Level failures
 * and completions raise two counters, and each level load weighs them together with the launch
 * count and m_StartCounters to decide whether Show runs. Closing the panel sets m_StartCounters,
 * which holds it back until a counter reaches its limit; Show clears it again. OnEnable draws the
 * ad and the text, and OnPlay opens the store for the ad drawn.
 */
#include "services/CrossPromoVid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/VideoPlayer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/Managers.h"
#include "services/ServiceReflection.h"
#include "services/Utils.h"

namespace QuorvaneSDKSlim {

TIPTOE_ASSET(AdConfiguration) {
  type.Field("IOS", &AdConfiguration::IOS);
  type.Field("IOSAppID", &AdConfiguration::IOSAppID);
  type.Field("Android", &AdConfiguration::Android);
  type.Field("AndroidAppID", &AdConfiguration::AndroidAppID);
  type.Field("VideoClip", &AdConfiguration::VideoClip);
}

// The settings and object references are registered here; the counters, m_StartCounters, the
// current ad and the game manager are run-time state and are left out.
QUORVANE_COMPONENT(CrossPromoVid, engine::Behaviour) {
  type.Field("m_PlayBtn", &CrossPromoVid::m_PlayBtn);
  type.Field("m_CloseBtn", &CrossPromoVid::m_CloseBtn);
  type.Field("m_Parent", &CrossPromoVid::m_Parent);
  type.Field("m_Promotext", &CrossPromoVid::m_Promotext);
  type.Field("m_VideoPlayer", &CrossPromoVid::m_VideoPlayer);
  type.Field("m_PromoTexts", &CrossPromoVid::m_PromoTexts);
  type.Field("m_AdConfigs", &CrossPromoVid::m_AdConfigs);
  type.Field("ShowGameOverCountdown", &CrossPromoVid::ShowGameOverCountdown);
  type.Field("ShowGameWonCountdown", &CrossPromoVid::ShowGameWonCountdown);
  type.Field("ShowOnFirstLaunch", &CrossPromoVid::ShowOnFirstLaunch);
}

// Gives 0 when there is no storage manager. Start then leaves the panel as it is, while
// OnLevelLoaded treats it like any launch other than the first.
int CrossPromoVid::LaunchCount() const {
  StorageManager* storage = Managers::Instance()->Storage.Get();
  return storage ? storage->GameLaunchCount() : 0;
}

// The level events stay connected until OnDestroy rather than until the panel is disabled: it
// hides by deactivating its own object, and a later level load has to bring it back.
void CrossPromoVid::Awake() {
  m_GameManager = Managers::Instance()->GameManager.Get();
  if (m_CloseBtn) m_CloseBtn->onClick.AddListener(this, &CrossPromoVid::OnClose);
  if (QuorvaneSDKSlim::GameManager* gm = m_GameManager.Get()) {
    gm->OnLevelStarted.Add(this, &CrossPromoVid::OnLevelStarted);
    gm->OnLevelLoaded.Add(this, &CrossPromoVid::OnLevelLoaded);
    gm->OnLevelFailedNoContinue.Add(this, &CrossPromoVid::OnLevelFailedNoContinue);
    gm->OnLevelCompleted.Add(this, &CrossPromoVid::OnLevelCompleted);
  }
}

void CrossPromoVid::OnDestroy() {
  if (QuorvaneSDKSlim::GameManager* gm = m_GameManager.Get()) {
    gm->OnLevelStarted.Remove(this, &CrossPromoVid::OnLevelStarted);
    gm->OnLevelLoaded.Remove(this, &CrossPromoVid::OnLevelLoaded);
    gm->OnLevelFailedNoContinue.Remove(this, &CrossPromoVid::OnLevelFailedNoContinue);
    gm->OnLevelCompleted.Remove(this, &CrossPromoVid::OnLevelCompleted);
  }
  // Show tags its slide with this object as id, so a slide still running is found and stopped
  // here.
  engine::Tween::Kill(this);
}

void CrossPromoVid::Start() {
  const int launches = LaunchCount();
  if (ShowOnFirstLaunch) gameObject()->SetActive(true);
  else if (launches == 1) gameObject()->SetActive(false);
  else if (launches >= 2) gameObject()->SetActive(true);
}

// Leaves the counters and m_StartCounters alone, so a panel hidden by a level start, not by the
// player, may return at the next load.
void CrossPromoVid::OnLevelStarted() { gameObject()->SetActive(false); }

void CrossPromoVid::OnLevelLoaded() {
  // With both limits at 3, two failures and two completions after a close show nothing; a third of
  // either kind does. A limit of 0 or less is met at every load.
  if ((!m_StartCounters && LaunchCount() != 1) || m_GameOverCounter >= ShowGameOverCountdown || m_GameWonCounter >= ShowGameWonCountdown)
    Show();
}

void CrossPromoVid::Show() {
  m_GameOverCounter = 0;
  m_GameWonCounter = 0;
  m_StartCounters = false;
  gameObject()->SetActive(true);
  // During a slide the x read below would be a passing position, not the resting one, and the
  // panel would settle there. So a second Show leaves the running slide to finish.
  if (!m_Parent || engine::Tween::IsTweening(this)) return;
  const float x = m_Parent->anchoredPosition().x;
  // Starts from the mirrored position: a panel resting at x = 300 jumps to -300 and slides back to
  // 300 in a quarter of a second.
  m_Parent->SetAnchoredPosition({-x, m_Parent->anchoredPosition().y});
  engine::Tween::MoveAnchoredX(m_Parent.Get(), x, 0.25f).SetUpdate(true).SetId(this);
}

void CrossPromoVid::OnEnable() {
  // Range has to leave out its upper end here, since the list size is not a valid index. An empty
  // list keeps the previous ad, or none.
  if (!m_AdConfigs.empty()) m_CurrentAd = m_AdConfigs[size_t(engine::Random::Range(0, int(m_AdConfigs.size())))];
  if (!m_PromoTexts.empty() && m_Promotext)
    m_Promotext->SetText(m_PromoTexts[size_t(engine::Random::Range(0, int(m_PromoTexts.size())))]);
  if (m_VideoPlayer && m_CurrentAd && m_CurrentAd->VideoClip) m_VideoPlayer->SetClip(m_CurrentAd->VideoClip);
  if (m_PlayBtn) {
    // The panel is enabled many times in its life; without clearing first, the listeners would
    // pile up and one tap would open the store repeatedly.
    m_PlayBtn->onClick.RemoveAllListeners();
    m_PlayBtn->onClick.AddListener(this, &CrossPromoVid::OnPlay);
  }
  if (m_VideoPlayer)
    if (auto* own = m_VideoPlayer->GetComponent<engine::Button>()) {
      own->onClick.RemoveAllListeners();
      own->onClick.AddListener(this, &CrossPromoVid::OnPlay);
    }
}

void CrossPromoVid::OnPlay() {
  if (m_CurrentAd) Utils::OpenCrossPromoUrlStore(m_CurrentAd->AndroidAppID, m_CurrentAd->IOSAppID);
}

void CrossPromoVid::OnClose() {
  m_GameOverCounter = 0;
  m_GameWonCounter = 0;
  // From now on level loads wait for the counters, which were just zeroed so that they count from
  // this close.
  m_StartCounters = true;
  gameObject()->SetActive(false);
}

}  // namespace QuorvaneSDKSlim
