#pragma once
// A light for lit materials: directional (the sun, along the object's +Z), point or spot.
// While enabled and active it is listed in the RenderWorld.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;
  float range = 10.0f;       // point and spot: reach in world units
  float spotAngle = 30.0f;   // spot: full cone angle in degrees

  ~Light() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
