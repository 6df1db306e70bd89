#pragma once
// The player character's look at the end of a level: a smiling face and thumbs-up hands once
// the level is completed, the normal look again when a level is loaded.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine
class GameManager;

class PlayerAnimation : public engine::Behaviour {
 public:
  // ---- scene data ----
  engine::Ref<engine::MeshRenderer> m_MeshRendere;  // the body
  engine::Material* m_DefaultMaterial = nullptr;
  engine::Material* m_SmilingMaterial = nullptr;
  engine::Ref<engine::MeshFilter> m_RightHand;
  engine::Ref<engine::MeshFilter> m_LeftHand;
  engine::Mesh* m_DefaultRightMesh = nullptr;
  engine::Mesh* m_DefaultLeftMesh = nullptr;
  engine::Mesh* m_ThumbupRightMesh = nullptr;
  engine::Mesh* m_ThumbupLeftMesh = nullptr;

  engine::Ref<GameManager> m_GameManager;

  void Awake() override;
  void OnDestroy() override;

  void onLevelCompleted(int i_Level);
  void onLevelLoaded(int i_Level);

 private:
  void Show(engine::Material* i_Face, engine::Mesh* i_LeftHand, engine::Mesh* i_RightHand);
};
