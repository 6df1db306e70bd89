// Tween factories for rigid bodies: moves made through MovePosition, so that kinematic bodies
// push what is in their way instead of jumping through it.
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenFactory.h"

namespace engine {

namespace {
Tween BodyMove(Rigidbody* body, const Vector3& to, uint8_t mask, float duration) {
  TweenRecord* r;
  Tween t = TweenFactory::Make(TweenKind::RigidbodyPosition, body, duration, r);
  if (r) {
    r->end = Vector4(to, 0);
    r->mask = mask;
  }
  return t;
}
}  // namespace

Tween Tween::Move(Rigidbody* b, const Vector3& to, float d) { return BodyMove(b, to, kMaskXYZ, d); }
Tween Tween::MoveX(Rigidbody* b, float to, float d) { return BodyMove(b, Vector3(to, 0, 0), kMaskX, d); }
Tween Tween::MoveY(Rigidbody* b, float to, float d) { return BodyMove(b, Vector3(0, to, 0), kMaskY, d); }
Tween Tween::MoveZ(Rigidbody* b, float to, float d) { return BodyMove(b, Vector3(0, 0, to), kMaskZ, d); }

}  // namespace engine
