#pragma once
// A fork node: the player chooses the left or the right branch here. Unlike a plain node it
// reports the arrival whatever the game state, once per module (until the module is rebuilt).
#include "engine/core/Ref.h"
#include "game/NodePosition.h"

class DualNodePosition : public NodePosition {
 public:
  engine::Ref<NodePosition> m_LeftNode;  // scene data: first node of the left branch
  engine::Ref<NodePosition> m_Right;     // scene data: first node of the right branch

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};
