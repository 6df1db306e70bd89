// Checks every data file the game loads: the scene, every template, every data asset (by its
// "type"), material, sprite and sound under the assets folder, each built or loaded in a scratch
// world and thrown away; and that components the game keeps one of appear once in a level.
#include <algorithm>
#include <filesystem>

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "game/Singleton.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/data/TemplateBuilder.h"
#include "game/LevelValidator.h"
#include "tools/sim/GameHooks.h"
#include "engine/physics/PhysicsSettings.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FilesUnder(const fs::path& root, const char* folder) {
  std::vector<std::string> files;
  std::error_code ec;
  const fs::path start = root / folder;
  if (fs::is_directory(start, ec))
    for (auto it = fs::recursive_directory_iterator(start, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
      if (!it->is_directory()) files.push_back(fs::relative(it->path(), root).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

// Loads every asset file that no template or scene is built from: data assets by the type they
// name (general settings, physics settings, materials, themes ...), sprites and sounds. A file
// that names no type it could be loaded as is reported; files of other kinds (videos, notes) are
// left to their own loaders.
void LoadEveryAsset(engine::AssetDatabase& assets, engine::DataErrors& problems) {
  for (const std::string& path : FilesUnder(assets.root(), "")) {
    const std::string extension = fs::path(path).extension().string();
    if (path.starts_with("templates/") && extension == ".json") continue;  // built below
    if (path.starts_with("scenes/") || path.starts_with("levels/")) continue;  // built as scene and templates
    if (path.starts_with("fonts/")) continue;  // read by the desktop program when it starts
    if (path.starts_with("meshes/") && extension == ".json") {
      assets.Load<engine::Mesh>(path, problems);
    } else if (extension == ".png") {
      assets.Load<engine::Sprite>(path, problems);
    } else if (extension == ".wav") {
      assets.Load<engine::AudioClip>(path, problems);
    } else if (path.ends_with(".border.json")) {
      continue;  // a sprite's slicing border, read with its sprite
    } else if (path.starts_with("meshes/") && extension == ".json") {
      assets.Load<engine::Mesh>(path, problems);
    } else if (extension == ".json") {
      auto document = engine::ReadJsonFile(assets.root() / path, path, problems);
      if (!document) continue;
      const auto type = document->is_object() ? document->find("type") : document->end();
      const engine::TypeInfo* info =
          type != document->end() && type->is_string() ? engine::TypeRegistry::Instance().Find(type->get<std::string>()) : nullptr;
      if (!info || !info->makeStruct) problems.push_back({path, "/type", "not a data asset of a known type"});
      else assets.Load(info->type, path, problems);
    }
  }
}

// Components the game keeps one of: the scene holds each once, and neither a level nor a module
// adds another (the duplicate would destroy its own object at start).
void CheckSingleInstances(const std::vector<std::unique_ptr<engine::GameObject>>& sceneRoots,
                          engine::AssetDatabase& assets, engine::DataErrors& problems) {
  using Counts = std::map<std::string, int>;
  auto count = [](const engine::GameObject& root, Counts& counts, const std::string& file, engine::DataErrors& out) {
    std::vector<const engine::GameObject*> stack{&root};
    while (!stack.empty()) {
      const engine::GameObject* object = stack.back();
      stack.pop_back();
      for (const auto& c : object->components())
        if (dynamic_cast<const SingleInstance*>(c.get())) {
          const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(typeid(*c));
          const std::string name = info ? info->name : typeid(*c).name();
          if (++counts[name] == 2)
            out.push_back({file, "", "object \"" + object->name() + "\" holds another " + name +
                                         ": the game keeps one of it and the second destroys its own object"});
        }
      for (const auto& child : object->children()) stack.push_back(child.get());
    }
  };
  Counts scene;
  for (const auto& root : sceneRoots) count(*root, scene, "scenes/main.json", problems);
  for (const char* folder : {"levels", "templates/levels", "templates/modules"})
    for (const std::string& path : FilesUnder(assets.root(), folder)) {
      if (fs::path(path).extension() != ".json") continue;
      engine::DataErrors ignored;  // the template's own problems are reported where it is built
      const engine::Template* t = assets.Load<engine::Template>(path, ignored);
      auto built = t ? engine::TemplateBuilder(assets, ignored).Build(*t) : nullptr;
      if (!built) continue;
      Counts level = scene;
      count(*built, level, path, problems);
    }
}

}  // namespace

engine::DataErrors ValidateGameData() {
  engine::DataErrors problems;
  engine::AssetDatabase& assets = engine::AssetDatabase::Default();
  engine::Runtime scratch;  // templates are built for real, into a world nobody steps
  engine::PhysicsSettings::ApplyProjectSettings(problems);

  auto scene = engine::ReadJsonFile(assets.root() / "scenes/main.json", "scenes/main.json", problems);
  std::vector<std::unique_ptr<engine::GameObject>> sceneRoots;
  if (scene) sceneRoots = engine::TemplateBuilder(assets, problems).BuildScene(*scene, "scenes/main.json");
  LoadEveryAsset(assets, problems);

  std::vector<std::string> templates;
  std::error_code ec;
  const fs::path folder = assets.root() / "templates";
  if (fs::is_directory(folder, ec))
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".json")
        templates.push_back(fs::relative(it->path(), assets.root()).generic_string());
  std::sort(templates.begin(), templates.end());
  for (const std::string& path : templates) {
    const engine::Template* t = assets.Load<engine::Template>(path, problems);
    if (t) engine::TemplateBuilder(assets, problems).Build(*t);
  }
  // The game's own rules: levels, themes, module variants, forks, weapon lists.
  CheckSingleInstances(sceneRoots, assets, problems);
  sceneRoots.clear();
  const engine::DataErrors levels = LevelValidator(assets).Validate();
  problems.insert(problems.end(), levels.begin(), levels.end());
  // Sprites and sounds that failed are left empty at run time; for the validator they are problems.
  problems.insert(problems.end(), assets.fallbacks().begin(), assets.fallbacks().end());
  scratch.DestroyAllImmediate();

  // One problem may be reached through several templates; report it once.
  engine::DataErrors unique;
  for (const auto& p : problems)
    if (std::none_of(unique.begin(), unique.end(), [&](const engine::DataError& u) {
          return u.file == p.file && u.pointer == p.pointer && u.message == p.message;
        }))
      unique.push_back(p);
  return unique;
}

}  // namespace sim
