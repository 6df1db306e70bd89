#pragma once
// A node of a module's path: a hide point, or an attack point when an AttackArea sits on the same
// object. Its object carries a capsule trigger; when the player's collider (layer "Player")
// enters it while the game is running, the node makes itself the player's last node and reports
// the arrival to the game manager. About one plain node in five carries a diamond.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/GameEnums.h"

namespace engine {
class Collider;
struct Template;
}  // namespace engine
class AttackArea;
class Diamond;
class ModuleModifier;
struct GameCalibration;

class NodePosition : public engine::Behaviour {
 public:
  engine::Template* m_DiamondPrefabs = nullptr;  // scene data: the diamond this node may carry
  bool m_Touched = false;                        // nothing reads it
  bool m_HasDiamond = false;                     // the node's diamond has been collected
  const GameCalibration* m_GameCalibration = nullptr;
  engine::Ref<AttackArea> m_AttackArea;        // on the same object, or empty
  engine::Ref<Diamond> m_Diamond;                // the diamond placed on the node, or empty
  engine::Ref<ModuleModifier> m_ModuleModifier;  // the module among the node's parents
  NodeType GetNodeType = NodeType::DEFAULT;      // scene data; nothing reads it

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Collects the node's diamond; a second call does nothing.
  void GetDiamond();

 protected:
  // Takes the calibration, the attack area and the module, and sizes the trigger capsule.
  void TakeReferencesAndSizeTrigger();
  static bool IsPlayer(const engine::Collider& other);
  // Makes this node the one whose trigger fired last, as the player's controller sees it.
  void MakePlayersLastNode();
};
