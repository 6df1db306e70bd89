#pragma once
// The project's physics settings as a data asset, applied once at start-up before any scene or
// template is loaded (layer names are looked up while loading):
//   {"type": "PhysicsSettings",
//    "layers": [{"index": 8, "name": "Player"}, {"index": 9, "name": "Guard"}],
//    "ignoreCollisions": [["Player", "Guard"]],
//    "gravity": [0, -9.81, 0], "defaultSolverIterations": 6, "queriesHitTriggers": false}
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/DataError.h"

namespace engine {

struct PhysicsLayer {
  using TiptoeReflected = PhysicsLayer;
  int index = -1;
  std::string name;
};

struct PhysicsSettings {
  using TiptoeReflected = PhysicsSettings;
  std::vector<PhysicsLayer> layers;
  std::vector<std::vector<std::string>> ignoreCollisions;  // pairs of layer names
  Vector3 gravity{0, -9.81f, 0};
  int defaultSolverIterations = 6;
  bool queriesHitTriggers = false;

  // Defines the layers, then sets the matrix and the current physics world. Problems (a layer
  // index outside 0..31 or a built-in layer renamed, an unknown name in a pair, a pair that is not
  // two names) are reported with `file` and the JSON pointer; everything else is still applied.
  void Apply(const std::string& file, DataErrors& errors) const;

  // The project's settings file under the assets folder, applied before any scene or template.
  static constexpr const char* kProjectFile = "config/physics_settings.json";
  // Loads kProjectFile from the default asset database and applies it; false with the problems
  // when the file is missing or broken. Needs a current Runtime.
  static bool ApplyProjectSettings(DataErrors& errors);
};

}  // namespace engine
