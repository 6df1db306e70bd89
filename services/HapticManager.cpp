#include "services/HapticManager.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "services/HapticsFacility.h"
#include "services/Managers.h"

namespace QuorvaneSDKSlim {

// Looks the bootstrap up without making one: Managers::Instance() would create it, during shutdown too.
bool HapticManager::HapticsAvailable() {
  const Managers* managers = engine::FindObjectOfType<Managers>();
  return managers && managers->IsHapticEnabled && engine::Application::platform() == engine::Platform::IOS;
}

void HapticManager::Start() {
  if (!HapticsAvailable()) return;
  HapticsFacility::Current().Initialise();
  m_Initialised = true;
}

// Releases what it initialised, even when the bootstrap is destroyed first (as at shutdown).
void HapticManager::OnDestroy() {
  if (!m_Initialised) return;
  HapticsFacility::Current().Release();
  m_Initialised = false;
}

void HapticManager::Haptic(HapticTypes i_Haptic) {
  if (!HapticsAvailable()) return;
  HapticsFacility::Current().Play(i_Haptic);
  OnHapticPlayed.Raise(i_Haptic);
}

}  // namespace QuorvaneSDKSlim
