/*
 * Turns each reported pickup into a flying icon and a stored count. Awake subscribes to the game
 * manager's event; the handler creates the icon at the diamond's screen position and builds its
 * animation, whose callback leads to IconArrived. That step alone raises the count, in Prefs first
 * and then on the label, so the stored total trails the pickup by the length of the flight.
 */
#include "game/DiamondController.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"

TIPTOE_COMPONENT(DiamondController, engine::Behaviour) {
  type.Field("m_DiamondStashParent", &DiamondController::m_DiamondStashParent);
  type.Field("m_DiamondStashCount", &DiamondController::m_DiamondStashCount);
  type.Field("m_DiamondSummonPrefab", &DiamondController::m_DiamondSummonPrefab);
}

namespace {
constexpr float kRiseBy = 100;
constexpr float kRiseSeconds = 0.5f;
constexpr float kFlySeconds = 0.5f;
constexpr float kGrowTo = 3;
constexpr float kGrowSeconds = 0.25f;
constexpr float kFadeSeconds = 0.15f;
const engine::Vector3 kPunch(0.2f, 0.2f, 0.2f);
constexpr float kPunchSeconds = 0.25f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1;
}  // namespace

std::string DiamondController::DiamondCountKey() { return engine::Application::identifier() + "Diamond"; }
int DiamondController::DiamondCount() { return engine::Prefs::GetInt(DiamondCountKey(), 0); }
void DiamondController::SetDiamondCount(int i_Count) { engine::Prefs::SetInt(DiamondCountKey(), i_Count); }

// Integer division drops the remainder: 1999 shows as "1K" and 2000 as "2K".
std::string DiamondController::CountText(int i_Count) {
  return i_Count < 1000 ? std::to_string(i_Count) : std::to_string(i_Count / 1000) + "K";
}

void DiamondController::Awake() {
  Singleton::Awake();
  // A component that is not the registered instance must not subscribe, or one pickup would be
  // handled twice.
  if (!IsRegisteredInstance()) return;
  m_GameManager = engine::FindObjectOfType<::GameManager>();
  if (m_GameManager) m_GameManager->OnDiamondAcquired.Add(this, &DiamondController::GameManager_OnDiamondAcquired);
  if (m_DiamondStashCount) m_DiamondStashCount->SetText(std::to_string(DiamondCount()));
}

void DiamondController::OnDestroy() {
  if (IsRegisteredInstance() && m_GameManager)
    m_GameManager->OnDiamondAcquired.Remove(this, &DiamondController::GameManager_OnDiamondAcquired);
  Singleton::OnDestroy();
}

void DiamondController::GameManager_OnDiamondAcquired(engine::Vector3 i_worldPos) {
  engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
  // All three are needed for the flight. Without one this returns early, and since counting
  // happens on arrival, the count stays as it is.
  if (!m_DiamondSummonPrefab || !canvas || !m_DiamondStashParent) return;
  engine::GameObject* icon = engine::Instantiate(m_DiamondSummonPrefab, canvas->transform());
  auto* rect = icon ? dynamic_cast<engine::RectTransform*>(icon->transform()) : nullptr;
  if (!rect) {
    // The instance already exists at this point, so one without a RectTransform has to be removed
    // again.
    if (icon) engine::Destroy(icon);
    return;
  }
  // Under a root canvas world positions are screen pixels.
  if (engine::Camera* camera = engine::Camera::main()) {
    const engine::Vector3 screen = camera->WorldToScreenPoint(i_worldPos);
    rect->SetPosition({screen.x, screen.y, 0});
  }
  // Keeping the world position leaves the icon where it is on screen while its anchored position
  // becomes relative to the counter group; that makes (0, 0) the target of the flight below.
  rect->SetParent(m_DiamondStashParent->transform(), true);

  // The rise takes 0 to 0.5 s and the flight 0.5 to 1.0 s; growing and fading then start together.
  // The callback comes at 0.5 + 0.5 + 0.15 = 1.15 s, before the growth would end at 1.25 s.
  engine::Sequence::Create()
      .Append(engine::Tween::MoveAnchoredY(rect, kRiseBy, kRiseSeconds).SetRelative())
      .Append(engine::Tween::MoveAnchored(rect, {0, 0}, kFlySeconds).SetEase(engine::Ease::Linear))
      .Append(engine::Tween::Scale(rect, kGrowTo, kGrowSeconds))
      .Join(engine::Tween::Fade(icon->GetComponent<engine::Image>(), 0, kFadeSeconds))
      // When the fade ends; placed on the sequence so that an icon without an image still counts.
      .InsertCallback(kRiseSeconds + kFlySeconds + kFadeSeconds,
                      [this, iconRef = engine::Ref<engine::GameObject>(icon)] { IconArrived(iconRef.Get()); })
      .SetUpdate(true)
      .SetLink(this);
}

// The icon may be null if it was destroyed during the flight; the diamond is counted all the same.
void DiamondController::IconArrived(engine::GameObject* i_Icon) {
  if (i_Icon) engine::Destroy(i_Icon);
  if (m_DiamondStashParent) {
    // A punch still running from the last arrival is finished first, so the group always springs
    // back to its own scale rather than to a mid-punch one.
    engine::Transform* group = m_DiamondStashParent->transform();
    engine::Tween::Kill(group, true);
    engine::Tween::PunchScale(group, kPunch, kPunchSeconds, kPunchVibrato, kPunchElasticity).SetUpdate(true);
  }
  // Read from storage on each arrival, not captured at pickup, so icons in flight together each
  // add their own one.
  const int count = DiamondCount() + 1;
  SetDiamondCount(count);
  if (m_DiamondStashCount) m_DiamondStashCount->SetText(CountText(count));
}
