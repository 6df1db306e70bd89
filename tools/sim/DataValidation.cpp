// Checks every data file the game loads: the scene, every template and every data asset a
// template or the scene names, each built in a scratch world and thrown away.
#include <algorithm>
#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TemplateBuilder.h"
#include "game/LevelValidator.h"
#include "tools/sim/GameHooks.h"
#include "engine/physics/PhysicsSettings.h"

namespace sim {

namespace fs = std::filesystem;

engine::DataErrors ValidateGameData() {
  engine::DataErrors problems;
  engine::AssetDatabase& assets = engine::AssetDatabase::Default();
  engine::Runtime scratch;  // templates are built for real, into a world nobody steps
  engine::PhysicsSettings::ApplyProjectSettings(problems);

  auto scene = engine::ReadJsonFile(assets.root() / "scenes/main.json", "scenes/main.json", problems);
  if (scene) engine::TemplateBuilder(assets, problems).BuildScene(*scene, "scenes/main.json");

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
