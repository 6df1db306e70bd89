/*
 * Turns a loaded settings asset into live engine state: layer names first, then the collision
 * pairs that refer to those names, then the remaining values. Problems are appended to the
 * caller's error list and the work goes on with the next item. The registrations at the end tie
 * the data's field names to the struct members, which is how the asset loader fills them.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/core/Layers.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Physics.h"

namespace engine {

void PhysicsSettings::Apply(const std::string& file, DataErrors& errors) const {
  for (size_t i = 0; i < layers.size(); ++i) {
    const PhysicsLayer& layer = layers[i];
    const std::string pointer = "/layers/" + std::to_string(i);
    if (layer.index < 0 || layer.index > 31) {
      errors.push_back({file, pointer + "/index", "a layer index is 0..31"});
      continue;
    }
    // Giving a layer the name it already has passes both checks and defines it again. A different
    // name for a taken index is an error, and so is a name that already belongs to another index.
    const std::string existing = Layers::LayerToName(layer.index);
    if (layer.name.empty()) {
      errors.push_back({file, pointer + "/name", "a layer needs a name"});
    } else if (!existing.empty() && existing != layer.name) {
      errors.push_back({file, pointer, "layer " + std::to_string(layer.index) + " is already \"" + existing + "\""});
    } else if (const int other = Layers::NameToLayer(layer.name); other >= 0 && other != layer.index) {
      errors.push_back({file, pointer + "/name", "\"" + layer.name + "\" is already layer " + std::to_string(other)});
    } else {
      Layers::Define(layer.index, layer.name);
    }
  }
  for (size_t i = 0; i < ignoreCollisions.size(); ++i) {
    const auto& pair = ignoreCollisions[i];
    const std::string pointer = "/ignoreCollisions/" + std::to_string(i);
    if (pair.size() != 2) {
      errors.push_back({file, pointer, "expected two layer names"});
      continue;
    }
    // Both names are looked up before either is judged, so a pair of two unknown names yields two
    // errors, for example at /ignoreCollisions/0/0 and /ignoreCollisions/0/1.
    const int a = Layers::NameToLayer(pair[0]), b = Layers::NameToLayer(pair[1]);
    if (a < 0) errors.push_back({file, pointer + "/0", "unknown layer \"" + pair[0] + "\""});
    if (b < 0) errors.push_back({file, pointer + "/1", "unknown layer \"" + pair[1] + "\""});
    if (a >= 0 && b >= 0) Physics::IgnoreLayerCollision(a, b, true);
  }
  if (defaultSolverIterations < 1) errors.push_back({file, "/defaultSolverIterations", "at least 1"});
  else Physics::SetDefaultSolverIterations(defaultSolverIterations);
  Physics::SetGravity(gravity);
  Physics::SetQueriesHitTriggers(queriesHitTriggers);
}

bool PhysicsSettings::ApplyProjectSettings(DataErrors& errors) {
  // Success means that the list did not grow, so errors the caller had collected earlier do not
  // count against this file.
  const size_t before = errors.size();
  if (const auto* settings = AssetDatabase::Default().Load<PhysicsSettings>(kProjectFile, errors))
    settings->Apply(kProjectFile, errors);
  return errors.size() == before;
}

TIPTOE_STRUCT(PhysicsLayer) {
  type.Field("index", &PhysicsLayer::index);
  type.Field("name", &PhysicsLayer::name);
}

TIPTOE_ASSET(PhysicsSettings) {
  type.Field("layers", &PhysicsSettings::layers);
  type.Field("ignoreCollisions", &PhysicsSettings::ignoreCollisions);
  type.Field("gravity", &PhysicsSettings::gravity);
  type.Field("defaultSolverIterations", &PhysicsSettings::defaultSolverIterations);
  type.Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers);
}

}  // namespace engine
