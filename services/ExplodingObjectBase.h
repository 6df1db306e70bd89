#pragma once
// An object that can be blown apart: an intact model ("Model") and a pre-broken one ("Exploded
// Model") whose children are the pieces. Explode swaps the models, puts every piece back at its
// rest place and blasts it away from a centre; ResetObject swaps back (also when the component is
// disabled and on a core-loop reset).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class Rigidbody;
}  // namespace engine

namespace QuorvaneSDKSlim {

class ExplodingObjectBase : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Model;          // the intact model
  engine::Ref<engine::GameObject> ExplodedModel;  // the parent of the pieces

 protected:
  std::vector<engine::Ref<engine::Rigidbody>> ExplodedModelPieces;
  std::vector<engine::Vector3> ExplodedModelPiecesPos;  // each piece's rest local position

 public:
  engine::Vector2 ExplosionForceRange{0, 0};       // min, max force
  engine::Vector2 ExplosionUpModifierRange{0, 0};  // min, max upwards modifier
  float HorizontalForce = 0;
  float Torque = 0;
  float ExplosionRadius = 0;
  engine::AudioClip* ExplosionSound = nullptr;  // for the caller to play; no operation here plays it

  void Start() override {}
  // Looks the two models up by name below this object and collects the pieces afresh.
  virtual void SetRefs();
  void Awake() override;
  void OnEnable() override {}
  void OnDisable() override;
  // Without an exploded model nothing happens.
  virtual void Explode(const engine::Vector3& ExplosionCenter);
  virtual void ResetObject();
  virtual void OnCoreLoop_Reset();

  const std::vector<engine::Ref<engine::Rigidbody>>& Pieces() const { return ExplodedModelPieces; }
  const std::vector<engine::Vector3>& PieceRestPositions() const { return ExplodedModelPiecesPos; }

 private:
  void CollectPieces();

  engine::Ref<engine::Rigidbody> m_Piece;  // the piece being worked on
};

}  // namespace QuorvaneSDKSlim
