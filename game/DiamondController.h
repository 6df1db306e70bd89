#pragma once
// Counts the diamonds collected across launches and shows the count in the HUD's counter group.
// Each pickup flies an icon from the diamond's place on screen to the counter (in unscaled time,
// so slow motion does not hold it up); the count grows by one when the icon's fade ends, and
// shows as thousands ("1K") from 1000 on. At start the stored count shows as a plain number.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "engine/ui/Text.h"
#include "game/Singleton.h"

class GameManager;

class DiamondController : public Singleton<DiamondController> {
 public:
  engine::Ref<engine::GameObject> m_DiamondStashParent;   // scene data: the HUD's counter group
  engine::Ref<engine::Text> m_DiamondStashCount;          // scene data: its count text
  engine::Template* m_DiamondSummonPrefab = nullptr;      // scene data: the flying icon, a UI image
  engine::Ref<::GameManager> m_GameManager;

  // The stored total, under the application identifier followed by "Diamond".
  static int DiamondCount();
  static void SetDiamondCount(int i_Count);
  static std::string DiamondCountKey();
  // The count as the counter shows it after a pickup: "999", then "1K".
  static std::string CountText(int i_Count);

  void Awake() override;
  void OnDestroy() override;
  void GameManager_OnDiamondAcquired(engine::Vector3 i_worldPos);

 private:
  void IconArrived(engine::GameObject* i_Icon);
};
