/*
 * Turns an object at a rate given in rotations a minute, converting it to degrees for each frame.
 */
#include "ui/TransformRotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

TIPTOE_ENUM(RotationAxis, {{"X", 0}, {"Y", 1}, {"Z", 2}});

// TransformRotator names this struct as a friend, which lets the reflection code reach its private
// fields.
struct TransformRotatorFields {
  static void Register(engine::TypeBuilder<TransformRotator>& type) {
    type.Field("m_RotationsPerMinute", &TransformRotator::m_RotationsPerMinute);
    type.Field("m_IsCounterClockWise", &TransformRotator::m_IsCounterClockWise);
    type.Field("m_RotationAxis", &TransformRotator::m_RotationAxis);
  }
};

TIPTOE_COMPONENT(TransformRotator, engine::Behaviour) { TransformRotatorFields::Register(type); }

void TransformRotator::Update() {
  // Indexed by the number of the RotationAxis value, so the order must stay X, Y, Z.
  static constexpr engine::Vector3 kAxes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // 360 degrees a rotation over 60 seconds a minute.
  float degrees = m_RotationsPerMinute * engine::Time::DeltaTime() * 6.0f;
  // At 10 rotations a minute, a 0.02 s frame gives 1.2 degrees, or -1.2 when counter-clockwise.
  if (m_IsCounterClockWise) degrees = -degrees;
  transform()->Rotate(kAxes[int(m_RotationAxis)], degrees, engine::Space::Self);
}
