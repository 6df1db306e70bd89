/*
 * Swaps an intact model for a broken one and throws its pieces about with random impulses. The
 * pieces and their rest positions are gathered once into two lists matched by index, either by
 * SetRefs or, if that left none, by Awake. Explode relies on those lists to put the pieces back
 * before each blast, so the same object can explode again after ResetObject.
 */
#include "services/ExplodingObjectBase.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "services/ExtensionMethods.h"
#include "services/ServiceReflection.h"

namespace QuorvaneSDKSlim {

using engine::Vector3;

QUORVANE_COMPONENT(ExplodingObjectBase, engine::Behaviour) {
  type.Field("Model", &ExplodingObjectBase::Model);
  type.Field("ExplodedModel", &ExplodingObjectBase::ExplodedModel);
  type.Field("ExplosionForceRange", &ExplodingObjectBase::ExplosionForceRange);
  type.Field("ExplosionUpModifierRange", &ExplodingObjectBase::ExplosionUpModifierRange);
  type.Field("HorizontalForce", &ExplodingObjectBase::HorizontalForce);
  type.Field("Torque", &ExplodingObjectBase::Torque);
  type.Field("ExplosionRadius", &ExplodingObjectBase::ExplosionRadius);
  type.Field("ExplosionSound", &ExplodingObjectBase::ExplosionSound);
}

namespace {
engine::GameObject* DeepChildObject(const engine::Transform* parent, const char* name) {
  engine::Transform* found = ExtensionMethods::FindDeepChild(parent, name);
  return found ? found->gameObject() : nullptr;
}
}  // namespace

void ExplodingObjectBase::SetRefs() {
  Model = DeepChildObject(transform(), "Model");
  ExplodedModel = DeepChildObject(transform(), "Exploded Model");
  CollectPieces();
}

// Takes the direct children as pieces and records where they stand at this moment, so it must run
// before an explosion has scattered them. A child without a Rigidbody gets one.
void ExplodingObjectBase::CollectPieces() {
  ExplodedModelPieces.clear();
  ExplodedModelPiecesPos.clear();
  engine::GameObject* exploded = ExplodedModel.Get();
  if (!exploded) return;
  for (const auto& child : exploded->children()) {
    m_Piece = child->GetComponent<engine::Rigidbody>();
    if (!m_Piece) m_Piece = child->AddComponent<engine::Rigidbody>();
    ExplodedModelPieces.push_back(m_Piece);
    // Kinematic pieces hold their place until Explode releases them.
    m_Piece->SetIsKinematic(true);
    ExplodedModelPiecesPos.push_back(child->transform()->localPosition());
  }
  m_Piece = nullptr;
}

void ExplodingObjectBase::Awake() {
  // With either model absent nothing is collected here, and both keep their active state.
  if (!Model || !ExplodedModel) return;
  Model->SetActive(true);
  ExplodedModel->SetActive(false);
  if (ExplodedModelPieces.empty()) CollectPieces();
}

void ExplodingObjectBase::OnDisable() { ResetObject(); }

void ExplodingObjectBase::Explode(const Vector3& ExplosionCenter) {
  if (!ExplodedModel) return;
  if (Model) Model->SetActive(false);
  ExplodedModel->SetActive(true);
  for (size_t i = 0; i < ExplodedModelPieces.size(); ++i) {
    m_Piece = ExplodedModelPieces[i];
    // A piece that no longer exists is skipped, not erased, so the index still matches the list of
    // positions.
    if (!m_Piece) continue;
    engine::Transform* piece = m_Piece->transform();
    piece->SetLocalPosition(ExplodedModelPiecesPos[i]);
    // Positions are recorded but rotations are not: the pieces are expected to rest at identity
    // rotation.
    piece->SetLocalRotation(engine::kIdentityRotation);
    // Speed left from an earlier explosion would otherwise add to the new impulse.
    m_Piece->SetVelocity(Vector3(0));
    m_Piece->SetAngularVelocity(Vector3(0));
    // Must come before the forces, since a kinematic body does not respond to them.
    m_Piece->SetIsKinematic(false);
    const float force = engine::Random::Range(ExplosionForceRange.x, ExplosionForceRange.y);
    const float upwards = engine::Random::Range(ExplosionUpModifierRange.x, ExplosionUpModifierRange.y);
    m_Piece->AddExplosionForce(force, ExplosionCenter, ExplosionRadius, upwards, engine::ForceMode::Impulse);
    // A sideways push along x on top of the blast: a HorizontalForce of 2 gives anything from -2
    // to 2, and 0 gives none. Torque works the same way, drawn separately for each axis.
    const float h = engine::Random::Range(-HorizontalForce, HorizontalForce);
    m_Piece->AddForce(Vector3(h, 0, 0), engine::ForceMode::Impulse);
    const float a = engine::Random::Range(-Torque, Torque);
    const float b = engine::Random::Range(-Torque, Torque);
    const float c = engine::Random::Range(-Torque, Torque);
    m_Piece->AddTorque(Vector3(a, b, c), engine::ForceMode::Impulse);
  }
  m_Piece = nullptr;
}

// Changes visibility and nothing else. The pieces stay scattered and non-kinematic until the next
// Explode puts them back.
void ExplodingObjectBase::ResetObject() {
  if (Model) Model->SetActive(true);
  if (ExplodedModel) ExplodedModel->SetActive(false);
}

void ExplodingObjectBase::OnCoreLoop_Reset() { ResetObject(); }

}  // namespace QuorvaneSDKSlim
