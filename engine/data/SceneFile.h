#pragma once
// Scene documents: {"roots": [objects]} under assets/scenes/, built with the template rules.
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"

namespace engine {

// Builds the scene's roots into the current scene and runs their Awake and OnEnable, root by
// root. Returns false, with the problems, and builds nothing when the document is broken.
bool LoadSceneFile(const std::string& path, DataErrors& errors, AssetDatabase& assets = AssetDatabase::Default());

}  // namespace engine
