/*
 * Turns a player's entry into a node's trigger into an arrival report, and may place a diamond on
 * the node at start. Start gathers the calibration, attack area and module that the trigger
 * handler later relies on. An attack area on the same object decides which of two reports is made,
 * and each kind has its own test against repeats.
 */
#include "game/NodePosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/Diamond.h"
#include "game/GameManager.h"
#include "game/LevelModifier.h"
#include "game/ModuleModifier.h"
#include "game/PlayerLink.h"
#include "player/AttackArea.h"

TIPTOE_COMPONENT(NodePosition, engine::Behaviour) {
  type.Field("m_DiamondPrefabs", &NodePosition::m_DiamondPrefabs);
  type.Field("GetNodeType", &NodePosition::GetNodeType);
}

namespace {
// A plain node carries a diamond when this draw is above it: about one node in five.
constexpr float kDiamondDrawThreshold = 0.8f;
}  // namespace

void NodePosition::TakeReferencesAndSizeTrigger() {
  if (GameManager* gameManager = GameManager::Instance()) m_GameCalibration = &gameManager->GameCalibration();
  m_AttackArea = GetComponent<AttackArea>();
  m_ModuleModifier = GetComponentInParent<ModuleModifier>();
  if (auto* capsule = GetComponent<engine::CapsuleCollider>(); capsule && m_GameCalibration)
    capsule->SetRadius(m_GameCalibration->CheckPointSize);
}

void NodePosition::Start() {
  // Comes first because the diamond conditions below read the calibration and the attack area it
  // fetches.
  TakeReferencesAndSizeTrigger();
  // Drawn before the other conditions are tested, so a node uses up one random value even if it
  // can't carry a diamond.
  const bool drawn = engine::Random::value() > kDiamondDrawThreshold;
  if (!drawn || !m_GameCalibration || !m_GameCalibration->IsDiamondEnabled || m_AttackArea || !m_DiamondPrefabs) return;
  if (engine::GameObject* diamond = engine::Instantiate(m_DiamondPrefabs, transform())) {
    diamond->transform()->SetLocalPosition(engine::Vec3::zero);
    m_Diamond = diamond->GetComponent<Diamond>();
  }
}

bool NodePosition::IsPlayer(const engine::Collider& other) {
  return other.gameObject()->layer() == engine::Layers::NameToLayer("Player");
}

void NodePosition::MakePlayersLastNode() { PlayerLink::SetLastNode(this); }

void NodePosition::OnTriggerEnter(engine::Collider& other) {
  GameManager* gameManager = GameManager::Instance();
  if (!gameManager || gameManager->GameState() != GameState::GAMESTARTED || !IsPlayer(other)) return;
  ModuleModifier* module = m_ModuleModifier.Get();
  if (AttackArea* area = m_AttackArea.Get()) {
    // An attack point stays quiet once its weapon has been used.
    if (area->WeaponUsed) return;
    MakePlayersLastNode();
    // Set before the arrival is reported, so that whatever reacts to the report finds this area's
    // position.
    gameManager->SetSwitchPosition(area->GetSwitchPos());
    gameManager->AttackAreaReached(module);
    return;
  }
  // Coming back to a node the module has already recorded reports nothing. A node without a module
  // has no such record and reports each entry.
  if (module && module->IsNodeUpdated(this)) return;
  MakePlayersLastNode();
  gameManager->HideAreaReached(module);
}

void NodePosition::GetDiamond() {
  if (!m_Diamond || m_HasDiamond) return;
  m_HasDiamond = true;
  m_Diamond->AcquireDiamond();
}
