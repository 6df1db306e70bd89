/*
 * Swaps the player's face material and both hand meshes when a level is completed and puts the
 * defaults back when one is loaded. Awake subscribes the two handlers, which differ just in the
 * set of assets they pass to Show, and OnDestroy takes them off the manager again.
 */
#include "player/PlayerAnimation.h"

#include "engine/data/Reflection.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "player/GameManagerLookup.h"

using namespace engine;

void PlayerAnimation::Awake() {
  GameManager* gameManager = FindGameManager();
  // Stored even when null, so OnDestroy can tell from it whether there is anything to unsubscribe
  // from.
  m_GameManager = gameManager;
  if (!gameManager) return;
  gameManager->OnLevelCompleted.Add(this, &PlayerAnimation::onLevelCompleted);
  gameManager->OnLevelLoaded.Add(this, &PlayerAnimation::onLevelLoaded);
}

void PlayerAnimation::OnDestroy() {
  GameManager* gameManager = m_GameManager.Get();
  if (!gameManager) return;
  gameManager->OnLevelCompleted.Remove(this, &PlayerAnimation::onLevelCompleted);
  gameManager->OnLevelLoaded.Remove(this, &PlayerAnimation::onLevelLoaded);
}

void PlayerAnimation::onLevelCompleted(int i_Level) { Show(m_SmilingMaterial, m_ThumbupLeftMesh, m_ThumbupRightMesh); }

void PlayerAnimation::onLevelLoaded(int i_Level) { Show(m_DefaultMaterial, m_DefaultLeftMesh, m_DefaultRightMesh); }

// Each part is tested by itself, so a character lacking one hand or the body renderer still
// changes the rest. The left hand comes before the right here, the reverse of the field order
// below.
void PlayerAnimation::Show(Material* i_Face, Mesh* i_LeftHand, Mesh* i_RightHand) {
  if (m_MeshRendere) m_MeshRendere->SetSharedMaterial(i_Face);
  if (m_LeftHand) m_LeftHand->SetSharedMesh(i_LeftHand);
  if (m_RightHand) m_RightHand->SetSharedMesh(i_RightHand);
}

TIPTOE_COMPONENT(PlayerAnimation, engine::Behaviour) {
  type.Field("m_MeshRendere", &PlayerAnimation::m_MeshRendere);
  type.Field("m_DefaultMaterial", &PlayerAnimation::m_DefaultMaterial);
  type.Field("m_SmilingMaterial", &PlayerAnimation::m_SmilingMaterial);
  type.Field("m_RightHand", &PlayerAnimation::m_RightHand);
  type.Field("m_LeftHand", &PlayerAnimation::m_LeftHand);
  type.Field("m_DefaultRightMesh", &PlayerAnimation::m_DefaultRightMesh);
  type.Field("m_DefaultLeftMesh", &PlayerAnimation::m_DefaultLeftMesh);
  type.Field("m_ThumbupRightMesh", &PlayerAnimation::m_ThumbupRightMesh);
  type.Field("m_ThumbupLeftMesh", &PlayerAnimation::m_ThumbupLeftMesh);
}
