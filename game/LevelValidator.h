#pragma once
// Checks what the level data must hold beyond being well-formed, so that a broken level is found
// before anyone plays it:
//  - the configuration loads, lists levels, and has sounds and a colour theme for every theme
//    value a level uses (each theme with all five materials);
//  - every designed level names a level template whose root is a level root with a finish line,
//    and module templates whose roots are modules;
//  - every module has path variants with nodes, each node a trigger capsule, no empty references,
//    at least as many guards as weapon spawners in every variant (spawner k serves guard k), fork
//    branches that belong to a variant, and walking guards with two waypoints or more;
//  - config/level_notes.json gives every designed level, in order, a lesson and a difficulty of
//    1 to 10 that never falls from one level to the next;
//  - once weapons exist, the weapon lists the modules' spawners draw from are not empty and hold
//    weapon templates.
// Every module template under templates/modules and every level template under levels/ is checked,
// named by the configuration or not. Problems carry the file and the JSON pointer they concern.
#include <memory>
#include <set>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine
struct GameCalibration;
struct Specifications;

class LevelValidator {
 public:
  static constexpr const char* kConfigurationPath = "config/game_configuration.json";
  static constexpr const char* kNotesPath = "config/level_notes.json";

  explicit LevelValidator(engine::AssetDatabase& i_Assets) : m_Assets(i_Assets) {}

  // Every problem of the configuration at `i_ConfigurationPath` and of the templates it names.
  engine::DataErrors Validate(const std::string& i_ConfigurationPath = kConfigurationPath);

 private:
  void checkCalibration(const GameCalibration& i_Calibration);
  void checkSpecification(const Specifications& i_Specification, size_t i_Index, size_t i_ThemeCount);
  void checkLevelTemplate(const engine::Template& i_Template, bool i_HostageRequired);
  void checkModuleTemplate(const engine::Template& i_Template);
  void checkWeaponLists(const GameCalibration& i_Calibration);
  void checkLevelNotes(size_t i_LevelCount);
  // Builds a template into a detached tree (no lifecycle calls); null after reporting its problems.
  std::unique_ptr<engine::GameObject> build(const engine::Template& i_Template);
  const engine::Template* load(const std::string& i_Path);
  void fail(const std::string& i_File, const std::string& i_Pointer, const std::string& i_Message);

  engine::AssetDatabase& m_Assets;
  std::string m_ConfigurationPath;
  engine::DataErrors m_Problems;
  std::set<std::string> m_CheckedModules;
  std::set<std::string> m_CheckedLevels;
  bool m_StaticSpawners = false;   // some module places a spawner of the static kind
  bool m_DynamicSpawners = false;  // some module places a spawner of the dynamic kind
};
