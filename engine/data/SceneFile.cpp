#include "engine/data/SceneFile.h"

#include "engine/data/TemplateBuilder.h"

namespace engine {

bool LoadSceneFile(const std::string& path, DataErrors& errors, AssetDatabase& assets) {
  const size_t before = errors.size();
  if (!AssetDatabase::IsSafePath(path)) {
    errors.push_back({path, "", "scene paths are relative to the assets folder and may not leave it"});
    return false;
  }
  auto document = ReadJsonFile(assets.root() / path, path, errors);
  if (!document) return false;
  TemplateBuilder builder(assets, errors);
  auto roots = builder.BuildScene(*document, path);
  if (errors.size() != before) return false;
  // Everything is built before anything wakes, so Awake may find any object of the scene.
  for (auto& root : roots) GameObject::AttachDetached(std::move(root), nullptr);
  return true;
}

}  // namespace engine
