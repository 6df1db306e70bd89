/*
 * Lists the light in the RenderWorld from enabling until disabling or destruction, and registers
 * its plain fields and type names for data.
 */
#include "engine/render/Light.h"

#include "engine/data/Reflection.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// Destruction can come after the runtime has gone, so neither it nor its RenderWorld is assumed.
Light::~Light() {
  if (Runtime::HasCurrent())
    if (RenderWorld* world = Runtime::Current().Module<RenderWorld>()) world->Remove(this);
}

void Light::OnEnable() { RenderWorld::Current().Add(this); }
void Light::OnDisable() { RenderWorld::Current().Remove(this); }

TIPTOE_ENUM(LightType, {{"Spot", 0}, {"Directional", 1}, {"Point", 2}});

TIPTOE_COMPONENT(Light, Behaviour) {
  type.Field("lightType", &Light::type);  // "type" names the component in data
  type.Field("color", &Light::color);
  type.Field("intensity", &Light::intensity);
  type.Field("range", &Light::range);
  type.Field("spotAngle", &Light::spotAngle);
}

}  // namespace engine
