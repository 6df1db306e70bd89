/*
 * Shows the rate-us canvas when a finished level is on the configured list, and handles its three
 * buttons. The buttons are connected only while the component is enabled. Each answer goes to
 * analytics through the bootstrap, and then the canvas is hidden.
 */
#include "services/RateUsPopUp.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "services/AnalyticsManagerBase.h"
#include "services/GeneralSettings.h"
#include "services/Managers.h"
#include "services/ServiceReflection.h"
#include "services/Utils.h"

namespace QuorvaneSDKSlim {

QUORVANE_COMPONENT(RateUsPopUp, engine::Behaviour) {
  type.Field("ButtonLater", &RateUsPopUp::ButtonLater);
  type.Field("ButtonNo", &RateUsPopUp::ButtonNo);
  type.Field("ButtonYes", &RateUsPopUp::ButtonYes);
  type.Field("CanvasRoot", &RateUsPopUp::CanvasRoot);
}

std::vector<int> RateUsPopUp::RateUsLevels() const {
  const GeneralSettings* settings = GeneralSettings::Load();
  return settings ? settings->RateUsLevels : std::vector<int>{};
}

// Must stay paired with OnDisable: a listener added here but not removed there would be added
// again at the next enabling, and one click would then be handled twice.
void RateUsPopUp::OnEnable() {
  if (ButtonLater) ButtonLater->onClick.AddListener(this, &RateUsPopUp::ButtonLaterOnClick);
  if (ButtonNo) ButtonNo->onClick.AddListener(this, &RateUsPopUp::ButtonNoOnClick);
  if (ButtonYes) ButtonYes->onClick.AddListener(this, &RateUsPopUp::ButtonYesOnClick);
}

void RateUsPopUp::OnDisable() {
  if (ButtonLater) ButtonLater->onClick.RemoveListener(this, &RateUsPopUp::ButtonLaterOnClick);
  if (ButtonNo) ButtonNo->onClick.RemoveListener(this, &RateUsPopUp::ButtonNoOnClick);
  if (ButtonYes) ButtonYes->onClick.RemoveListener(this, &RateUsPopUp::ButtonYesOnClick);
}

void RateUsPopUp::TryShowRateUsOnGameOver(int i_LevelId) {
  for (int level : RateUsLevels())
    if (level == i_LevelId) {
      // Returns at the first match, so a level listed twice shows the offer once.
      ShowRateUs();
      return;
    }
}

void RateUsPopUp::ShowRateUs() {
  if (CanvasRoot) CanvasRoot->gameObject()->SetActive(true);
}

void RateUsPopUp::Hide() {
  if (CanvasRoot) CanvasRoot->gameObject()->SetActive(false);
}

// Without a bootstrap or an analytics manager the answer goes unlogged, and the calling button
// handler still closes the offer.
void RateUsPopUp::Answer(const char* i_Action) {
  if (Managers* managers = Managers::Instance())
    if (AnalyticsManager* analytics = managers->Analytics.Get()) analytics->LogRateUsEvent(std::string(i_Action));
}

void RateUsPopUp::ButtonLaterOnClick() {
  Answer("Later");
  Hide();
}

void RateUsPopUp::ButtonNoOnClick() {
  Answer("No");
  Hide();
}

void RateUsPopUp::ButtonYesOnClick() {
  Answer("Yes");
  // Without general settings there are no store identifiers, so the store step is skipped and the
  // offer just closes.
  if (const GeneralSettings* settings = GeneralSettings::Load()) Utils::OpenUrlStore(settings->GooglePlayId, settings->AppStoreId);
  Hide();
}

}  // namespace QuorvaneSDKSlim
