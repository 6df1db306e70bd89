/*
 * Keeps the current scene's path in one function-local static, which Load writes and Reload reads.
 */
#include "services/ActiveScene.h"

#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneFile.h"

namespace QuorvaneSDKSlim {

namespace {
std::string& ActivePath() {
  static std::string path;
  return path;
}
}  // namespace

bool ActiveScene::Load(const std::string& path, engine::DataErrors& errors) {
  // Stored before loading, so a scene that fails to load is still the one Reload tries again.
  ActivePath() = path;
  return engine::LoadSceneFile(path, errors);
}

const std::string& ActiveScene::name() { return ActivePath(); }

void ActiveScene::Reload() {
  const std::string path = ActivePath();
  if (path.empty()) return;
  // The lambda runs later, so it holds its own copy of the path.
  engine::Runtime::Current().LoadScene([path] {
    engine::DataErrors errors;
    if (!engine::LoadSceneFile(path, errors)) engine::AssetDatabase::LogErrors(errors);
  });
}

}  // namespace QuorvaneSDKSlim
