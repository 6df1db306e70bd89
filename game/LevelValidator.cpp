/*
 * Checks the game's configuration, level templates, module templates and level notes without
 * playing, and returns every problem as a file, a JSON pointer and a message. Validate drives the
 * run: it loads the configuration, follows the templates it names, then scans the asset folders
 * for files no level mentions. Templates are built into object trees, so the checks read real
 * components and references, and the JSON is consulted only to say where a fault sits. All checks
 * append to one problem list, and sets of checked paths keep shared templates from being reported
 * twice. Module checks also record which kinds of weapon spawner occur, so the weapon lists have
 * to be checked after them.
 */
#include "game/LevelValidator.h"

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Reflection.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateBuilder.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/DualNodePosition.h"
#include "game/GameConfiguration.h"
#include "game/LevelModifier.h"
#include "game/LevelNotes.h"
#include "game/ModuleModifier.h"
#include "player/PatrolMovement.h"
#include "weapons/DestroyerPlayer.h"
#include "weapons/ExplosionSpawner.h"
#include "weapons/FallingObject.h"
#include "weapons/Weapon04.h"
#include "weapons/WeaponSpawner.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Both folders are relative to the asset root, and the paths JsonFilesUnder returns keep this
// prefix, so they can be compared with template paths.
const char* const kModuleFolder = "templates/modules";
const char* const kLevelFolder = "levels";
// The weapons; while none of them exists, spawners have nothing to draw and the lists may be empty.
const char* const kWeaponTypes[] = {"Weapon01", "Weapon02", "Weapon03", "Weapon04", "Weapon05"};


// Names from the template's root down to the object, the root itself excluded.
std::vector<std::string> PathFromRoot(const engine::GameObject& object, const engine::GameObject& root) {
  // The parent links lead upwards, so the names are gathered leaf first and then reversed. The
  // root itself yields an empty list.
  std::vector<std::string> names;
  for (const engine::GameObject* o = &object; o && o != &root; o = o->parentObject()) names.push_back(o->name());
  std::reverse(names.begin(), names.end());
  return names;
}

std::string PathText(const engine::GameObject& object, const engine::GameObject& root) {
  const std::vector<std::string> names = PathFromRoot(object, root);
  // An empty path means the object is the root, shown as "." so that messages never quote an empty
  // name.
  if (names.empty()) return ".";
  std::string text;
  for (const auto& n : names) text += (text.empty() ? "" : "/") + n;
  return text;
}

// The JSON pointer of an object of the template, found by the names of its "children" entries;
// as close as the file allows when the object comes from a nested template.
struct Located {
  // Points into the JSON passed to LocateObject, so it must not outlive that document.
  const json* node;
  std::string pointer;
};
// Descends one level per name. With names {"A", "B"}, where A is the root's second child and B is
// A's first, the pointer becomes "/children/1/children/0". Among siblings of the same name the
// first one wins.
Located LocateObject(const json& root, const std::vector<std::string>& names) {
  Located at{&root, ""};
  for (const std::string& name : names) {
    const auto children = at.node->find("children");
    if (children == at.node->end() || !children->is_array()) return at;
    bool found = false;
    for (size_t i = 0; i < children->size() && !found; ++i) {
      const json& child = (*children)[i];
      if (child.is_object() && child.value("name", "") == name) {
        at = {&child, at.pointer + "/children/" + std::to_string(i)};
        found = true;
      }
    }
    // No entry has this name, so the deepest ancestor found so far is the answer.
    if (!found) return at;
  }
  return at;
}

// The pointer of the object's first component entry of `typeName`, else of the object itself.
std::string ComponentPointer(const json& root, const engine::GameObject& object, const engine::GameObject& templateRoot,
                             const char* typeName) {
  const Located at = LocateObject(root, PathFromRoot(object, templateRoot));
  if (const auto components = at.node->find("components"); components != at.node->end() && components->is_array())
    for (size_t i = 0; i < components->size(); ++i)
      if ((*components)[i].is_object() && (*components)[i].value("type", "") == typeName)
        return at.pointer + "/components/" + std::to_string(i);
  return at.pointer;
}

bool WeaponsExist() {
  const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
  // One registered weapon type is enough; the registry is asked by name, so the list above has to
  // match the registered names.
  return std::any_of(std::begin(kWeaponTypes), std::end(kWeaponTypes), [&](const char* n) { return registry.Find(n); });
}


std::vector<std::string> JsonFilesUnder(const fs::path& root, const std::string& folder) {
  std::vector<std::string> paths;
  std::error_code ec;
  // A missing folder counts as an empty one: the error code overload keeps the test from throwing.
  if (!fs::is_directory(root / folder, ec)) return paths;
  for (auto it = fs::recursive_directory_iterator(root / folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") paths.push_back(fs::relative(it->path(), root).generic_string());
  // Directory order is unspecified; sorting makes the problems come out in the same order on every
  // run.
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

// Only records the problem. The checks carry on afterwards, so one run can report many faults; a
// check that cannot go on has to return by itself.
void LevelValidator::fail(const std::string& i_File, const std::string& i_Pointer, const std::string& i_Message) {
  m_Problems.push_back({i_File, i_Pointer, i_Message});
}

// Loading problems land in the same list as the checks' own, and callers skip the template when
// the result is null.
const engine::Template* LevelValidator::load(const std::string& i_Path) { return m_Assets.Load<engine::Template>(i_Path, m_Problems); }

// The caller owns the tree, which goes away with the unique_ptr when the check returns. Callers
// must test for null before reading components.
std::unique_ptr<engine::GameObject> LevelValidator::build(const engine::Template& i_Template) {
  return engine::TemplateBuilder(m_Assets, m_Problems).Build(i_Template);
}

// The order matters: the levels come first because they mark their modules as checked, then the
// folder scans, and the weapon lists last. Everything kept from an earlier run is reset at the
// top, so one validator can be used repeatedly.
engine::DataErrors LevelValidator::Validate(const std::string& i_ConfigurationPath) {
  m_Problems.clear();
  m_CheckedModules.clear();
  m_CheckedLevels.clear();
  m_StaticSpawners = m_DynamicSpawners = false;
  m_ConfigurationPath = i_ConfigurationPath;
  engine::Runtime scratch;  // templates are built into detached trees that nobody steps

  // Without a configuration the level and notes checks are skipped, as they need its values, but
  // the module folder is still scanned below.
  const GameConfiguration* configuration = m_Assets.Load<GameConfiguration>(i_ConfigurationPath, m_Problems);
  if (configuration) {
    const GameCalibration& calibration = configuration->GameCalibration;
    checkCalibration(calibration);
    const auto& levels = configuration->LevelMaker.Specification;
    if (levels.empty()) fail(m_ConfigurationPath, "/LevelMaker/Specification", "the level list is empty: no level can be played");
    for (size_t i = 0; i < levels.size(); ++i) {
      checkSpecification(levels[i], i, calibration.ColorThemes.size());
      // insert(...).second is true only the first time a path is seen, so a template shared by
      // several levels is built and checked once.
      if (levels[i].LevelBasePrefab && m_CheckedLevels.insert(levels[i].LevelBasePrefab->path).second)
        checkLevelTemplate(*levels[i].LevelBasePrefab, calibration.IsHostageMovementEnabled);
    }
    // Catches level files that no specification names. This stays inside the configuration branch
    // because the hostage rule depends on the calibration.
    for (const std::string& path : JsonFilesUnder(m_Assets.root(), kLevelFolder))
      if (m_CheckedLevels.insert(path).second)
        if (const engine::Template* t = load(path)) checkLevelTemplate(*t, calibration.IsHostageMovementEnabled);
    checkLevelNotes(levels.size());
  }
  // Uses contains rather than insert because checkModuleTemplate records the path itself.
  for (const std::string& path : JsonFilesUnder(m_Assets.root(), kModuleFolder))
    if (!m_CheckedModules.contains(path))
      if (const engine::Template* t = load(path)) checkModuleTemplate(*t);
  // Has to follow the last module check: the spawner flags it reads are complete only then.
  if (configuration) checkWeaponLists(configuration->GameCalibration);

  scratch.DestroyAllImmediate();
  // Moves the list out to the caller; the clear at the start of the next run puts the member back
  // into a known state.
  return std::move(m_Problems);
}

void LevelValidator::checkCalibration(const GameCalibration& i_Calibration) {
  const std::string at = "/GameCalibration";
  if (i_Calibration.SoundFX.empty()) fail(m_ConfigurationPath, at + "/SoundFX", "no sound effects: every sound lookup needs at least one");
  if (i_Calibration.ColorThemes.empty()) fail(m_ConfigurationPath, at + "/ColorThemes", "no colour themes: every level needs one");
  for (size_t i = 0; i < i_Calibration.ColorThemes.size(); ++i) {
    const ColorThemeData& theme = i_Calibration.ColorThemes[i];
    // Pairs each material with its JSON field name, so one loop can test them all and build the
    // pointer from the same name.
    const std::pair<const char*, const void*> materials[] = {{"Ground", theme.Ground},
                                                             {"HidingWalls", theme.HidingWalls},
                                                             {"SideWalls", theme.SideWalls},
                                                             {"Crates", theme.Crates},
                                                             {"TopRoof", theme.TopRoof}};
    for (const auto& [field, material] : materials)
      if (!material) fail(m_ConfigurationPath, fmt::format("{}/ColorThemes/{}/{}", at, i, field), fmt::format("the theme has no {} material", field));
  }
  if (!i_Calibration.ExplosiveAreaPrefab) {
    fail(m_ConfigurationPath, at + "/ExplosiveAreaPrefab", "no explosion area template: completed levels have nothing to blow up");
  } else if (auto area = build(*i_Calibration.ExplosiveAreaPrefab)) {
    // Looks at the root object only; a spawner on a child does not count.
    const ExplosionSpawner* spawner = area->GetComponent<ExplosionSpawner>();
    if (!spawner)
      fail(i_Calibration.ExplosiveAreaPrefab->path, "/components", "the explosion area's root carries no ExplosionSpawner");
    else if (spawner->m_ExplosionPrefabs.empty())
      fail(i_Calibration.ExplosiveAreaPrefab->path,
           ComponentPointer(i_Calibration.ExplosiveAreaPrefab->root, *area, *area, "ExplosionSpawner") + "/m_ExplosionPrefabs",
           "the explosion area has no explosion effects: a completed level would show nothing");
  }
}

void LevelValidator::checkSpecification(const Specifications& i_Specification, size_t i_Index, size_t i_ThemeCount) {
  const std::string at = fmt::format("/LevelMaker/Specification/{}", i_Index);
  if (!i_Specification.LevelBasePrefab) fail(m_ConfigurationPath, at + "/LevelBasePrefab", "the level names no level template");
  const int theme = static_cast<int>(i_Specification.LevelTheme);
  // Theme n needs at least n themes in the list: theme 3 with two themes fails because 3 > 2,
  // while theme 0 passes whatever the count.
  if (theme > static_cast<int>(i_ThemeCount))
    fail(m_ConfigurationPath, at + "/LevelTheme",
         fmt::format("theme {} needs at least {} colour themes, the configuration has {}", theme, theme, i_ThemeCount));
  if (i_Specification.ModulePrefabs.empty()) fail(m_ConfigurationPath, at + "/ModulePrefabs", "the level has no modules");
  // Null entries are reported by their place in the list; the others are checked unless an earlier
  // level already used the same module.
  for (size_t k = 0; k < i_Specification.ModulePrefabs.size(); ++k) {
    const engine::Template* module = i_Specification.ModulePrefabs[k];
    if (!module) fail(m_ConfigurationPath, fmt::format("{}/ModulePrefabs/{}", at, k), "an empty module template");
    else if (m_CheckedModules.insert(module->path).second) checkModuleTemplate(*module);
  }
}

void LevelValidator::checkLevelTemplate(const engine::Template& i_Template, bool i_HostageRequired) {
  auto root = build(i_Template);
  if (!root) return;
  LevelModifier* level = root->GetComponent<LevelModifier>();
  // The remaining tests all read from this component, so there is nothing more to check without
  // it.
  if (!level) {
    fail(i_Template.path, "/components", "the level object's root carries no LevelModifier");
    return;
  }
  const std::string at = ComponentPointer(i_Template.root, *root, *root, "LevelModifier");
  if (!level->m_FinishedLine) fail(i_Template.path, at + "/m_FinishedLine", "the level has no finish line for the player to walk to");
  // The hostage template is demanded only while the calibration switches hostage movement on;
  // otherwise it may stay empty.
  if (i_HostageRequired && !level->m_HostageModulePrefab)
    fail(i_Template.path, at + "/m_HostageModulePrefab", "hostage scenes are switched on but the level has no hostage template");
  if (level->m_DiamondPerLevel < 0) fail(i_Template.path, at + "/m_DiamondPerLevel", "a negative number of module copies");
}

void LevelValidator::checkModuleTemplate(const engine::Template& i_Template) {
  // Recorded here for the folder scan. When checkSpecification has already inserted the path, the
  // second insert changes nothing.
  m_CheckedModules.insert(i_Template.path);
  auto root = build(i_Template);
  if (!root) return;
  const std::string& file = i_Template.path;
  ModuleModifier* module = root->GetComponent<ModuleModifier>();
  if (!module) {
    fail(file, "/components", "the module's root carries no ModuleModifier");
    return;
  }
  const std::string at = ComponentPointer(i_Template.root, *root, *root, "ModuleModifier");
  if (module->ModuleDatas.empty()) fail(file, at + "/ModuleDatas", "the module has no path variant");

  for (size_t u = 0; u < module->ModuleDatas.size(); ++u) {
    const ModuleData& variant = module->ModuleDatas[u];
    const std::string v = fmt::format("{}/ModuleDatas/{}", at, u);
    if (variant.NodePositions.empty()) fail(file, v + "/NodePositions", "the variant has no path nodes");
    // Generic because the three lists hold references to different types; each only has to be
    // testable for null.
    auto checkEntries = [&](const auto& list, const char* field) {
      for (size_t k = 0; k < list.size(); ++k)
        if (!list[k]) fail(file, fmt::format("{}/{}/{}", v, field, k), "an empty reference");
    };
    checkEntries(variant.NodePositions, "NodePositions");
    checkEntries(variant.Guards, "Guards");
    checkEntries(variant.Destroyers, "Destroyers");
    // The lists are matched by index, so three spawners with two guards leave spawner 2 without a
    // partner. Spare guards are allowed.
    if (variant.Guards.size() < variant.Destroyers.size())
      fail(file, v + "/Destroyers",
           fmt::format("{} weapon spawners but only {} guards: spawner k is used against guard k", variant.Destroyers.size(),
                       variant.Guards.size()));
  }

  // Searches all variants, because a fork's branch node may belong to any of them.
  auto inSomeVariant = [&](const NodePosition* node) {
    for (const ModuleData& variant : module->ModuleDatas)
      for (const auto& n : variant.NodePositions)
        if (n == node) return true;
    return false;
  };
  // A fork is optional, but once there is one, both branches must be set and lead to a node of
  // some variant.
  if (DualNodePosition* fork = module->m_DualNodePosition.Get()) {
    const std::string f = ComponentPointer(i_Template.root, *fork->gameObject(), *root, "DualNodePosition");
    const std::pair<const char*, NodePosition*> branches[] = {{"m_LeftNode", fork->m_LeftNode.Get()}, {"m_Right", fork->m_Right.Get()}};
    for (const auto& [field, branch] : branches) {
      if (!branch) fail(file, f + "/" + field, "the fork has no node for this branch");
      else if (!inSomeVariant(branch))
        fail(file, f + "/" + field,
             fmt::format("the branch node \"{}\" belongs to no variant: the module would end at the fork", PathText(*branch->gameObject(), *root)));
    }
  }
  // When the module names no fork, Get() gives null and every fork found in the tree is reported.
  for (DualNodePosition* fork : root->GetComponentsInChildren<DualNodePosition>(true))
    if (fork != module->m_DualNodePosition.Get())
      fail(file, ComponentPointer(i_Template.root, *fork->gameObject(), *root, "DualNodePosition"),
           "a fork node that is not the module's m_DualNodePosition is never handed out");

  for (NodePosition* node : root->GetComponentsInChildren<NodePosition>(true)) {
    auto* capsule = node->GetComponent<engine::CapsuleCollider>();
    if (!capsule || !capsule->isTrigger())
      fail(file, ComponentPointer(i_Template.root, *node->gameObject(), *root, "CapsuleCollider"),
           fmt::format("the path node \"{}\" needs a trigger CapsuleCollider to notice the player", PathText(*node->gameObject(), *root)));
  }

  std::vector<PatrolMovement*> walkers;
  root->GetComponentsInChildren(walkers, true);
  for (PatrolMovement* walker : walkers)
    if (walker->m_NodesPosition.size() < 2)
      fail(file, ComponentPointer(i_Template.root, *walker->gameObject(), *root, "PatrolMovement") + "/m_NodesPosition",
           fmt::format("the walking guard \"{}\" needs at least two waypoints", PathText(*walker->gameObject(), *root)));

  std::vector<WeaponSpawner*> spawners;
  root->GetComponentsInChildren(spawners, true);
  // The conditional picks which flag to set. Flags are only ever raised here, so they add up over
  // all modules until the next run resets them.
  for (WeaponSpawner* spawner : spawners) (spawner->m_IsDynamicWeapon ? m_DynamicSpawners : m_StaticSpawners) = true;
}

void LevelValidator::checkWeaponLists(const GameCalibration& i_Calibration) {
  // Leaves before the falling objects too, since they matter only to a weapon.
  if (!WeaponsExist()) return;
  // Ties each list to the flag saying whether any checked module places that kind of spawner; an
  // unused list may be empty.
  const std::tuple<const char*, const std::vector<WeaponData>*, bool> lists[] = {
      {"StaticWeapons", &i_Calibration.StaticWeapons, m_StaticSpawners},
      {"DynamicWeapons", &i_Calibration.DynamicWeapons, m_DynamicSpawners}};
  bool dropsObjects = false;
  for (const auto& [field, list, used] : lists) {
    const std::string at = fmt::format("/GameCalibration/{}", field);
    if (used && list->empty()) fail(m_ConfigurationPath, at, "modules place spawners of this kind but the weapon list is empty");
    for (size_t i = 0; i < list->size(); ++i) {
      const engine::Template* prefab = (*list)[i].Prefab;
      if (!prefab) {
        fail(m_ConfigurationPath, fmt::format("{}/{}/Prefab", at, i), "the weapon entry names no template");
      } else if (auto weapon = build(*prefab); weapon) {
        // the bare base fires nothing: one of the five weapons must be there
        const auto* destroyer = weapon->GetComponentInChildren<DestroyerPlayer>(true);
        // The null test has to come first, since typeid on a dereferenced null pointer throws.
        // typeid gives the object's dynamic type, so a plain DestroyerPlayer is refused while a
        // derived class passes.
        if (!destroyer || typeid(*destroyer) == typeid(DestroyerPlayer))
          fail(prefab->path, "", "the weapon template carries none of the five weapons");
        else if (weapon->GetComponentInChildren<Weapon04>(true))
          dropsObjects = true;
      }
    }
  }
  // The falling object list is checked only if some listed weapon template carries a Weapon04.
  if (!dropsObjects) return;
  if (i_Calibration.FallingObjectPrefabs.empty())
    fail(m_ConfigurationPath, "/GameCalibration/FallingObjectPrefabs", "a listed weapon drops falling objects but the list is empty");
  for (size_t i = 0; i < i_Calibration.FallingObjectPrefabs.size(); ++i) {
    const engine::Template* prefab = i_Calibration.FallingObjectPrefabs[i];
    // The else branch needs a successful build; a null tree is passed over here.
    if (!prefab) fail(m_ConfigurationPath, fmt::format("/GameCalibration/FallingObjectPrefabs/{}", i), "the entry names no template");
    else if (auto object = build(*prefab); object && !object->GetComponent<FallingObject>())
      fail(prefab->path, "/components", "the falling object's root carries no FallingObject");
  }
}

// Notes and levels are paired by position, so a missing note shows up both in the count and in the
// numbering of those after it.
void LevelValidator::checkLevelNotes(size_t i_LevelCount) {
  const LevelNotes* notes = m_Assets.Load<LevelNotes>(kNotesPath, m_Problems);
  if (!notes) return;
  if (notes->Levels.size() != i_LevelCount)
    fail(kNotesPath, "/Levels", fmt::format("{} notes for {} designed levels: every designed level needs one", notes->Levels.size(), i_LevelCount));
  for (size_t i = 0; i < notes->Levels.size(); ++i) {
    const LevelNote& note = notes->Levels[i];
    const std::string at = fmt::format("/Levels/{}", i);
    // Indexes start at 0 and level numbers at 1: the note at index 2 must carry number 3.
    if (note.Level != static_cast<int>(i + 1))
      fail(kNotesPath, at + "/Level", fmt::format("the note in place {} is numbered {}: notes follow the level list", i + 1, note.Level));
    if (note.Lesson.empty()) fail(kNotesPath, at + "/Lesson", fmt::format("level {} has no lesson", i + 1));
    // The range is tested first, so a note gets at most one difficulty problem. Equal neighbours
    // pass: 4 after 4 is fine, 4 after 5 is not. In the message, i is the previous level's number,
    // since index 3 is level 4 and is compared with level 3.
    if (note.Difficulty < 1 || note.Difficulty > LevelNotes::kHardest)
      fail(kNotesPath, at + "/Difficulty", fmt::format("difficulty {} is outside 1 to {}", note.Difficulty, LevelNotes::kHardest));
    else if (i > 0 && note.Difficulty < notes->Levels[i - 1].Difficulty)
      fail(kNotesPath, at + "/Difficulty",
           fmt::format("difficulty {} falls below level {}'s {}: the curve only rises", note.Difficulty, i, notes->Levels[i - 1].Difficulty));
  }
}
