// The level validator on a small, sound data set, and on copies of it with one thing broken: each
// problem is reported once, with its file and JSON pointer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/data/AssetDatabase.h"
#include "game/LevelValidator.h"

namespace {

using json = nlohmann::json;
using Strings = std::vector<std::string>;

// Refers to an object inside the same template by its path, unlike Asset(), which names another
// file.
json Ref(const std::string& path) { return {{"ref", path}}; }
json Asset(const std::string& path) { return {{"asset", path}}; }
// The trigger capsule is what lets a path node notice the player. It is component 1, and one of
// the broken cases erases it by that index.
json Node(const std::string& name, float z) {
  return {{"name", name},
          {"transform", {{"position", {0, 0, z}}}},
          {"components", json::array({{{"type", "NodePosition"}}, {{"type", "CapsuleCollider"}, {"isTrigger", true}}})}};
}

// A configuration with one level of one fork module, everything it needs, and nothing wrong.
struct DataSet {
  // Problems() writes each of these documents to a file of its own, except that null notes are
  // left out.
  json configuration, level, module, area, material, weapon, notes;

  // The asset paths used here must match those Problems() writes, and the broken cases address
  // components and children by index, so reordering an array here changes what they break.
  DataSet() {
    material = {{"type", "Material"}, {"color", {0.5, 0.5, 0.5, 1}}};
    // Notes follow the level list: one for each designed level, numbered from 1, with a lesson and
    // a difficulty from 1 to 10.
    notes = {{"type", "LevelNotes"}, {"Levels", json::array({{{"Level", 1}, {"Lesson", "Forks"}, {"Difficulty", 2}}})}};
    // Weapon05 lets the configuration do without FallingObjectPrefabs; with Weapon04 the validator
    // asks for that list.
    weapon = {{"name", "Weapon"}, {"components", json::array({{{"type", "Weapon05"}}})}};
    // The effect list must not be empty, and its one entry is the bare object that Problems()
    // writes as boom.json.
    area = {{"name", "Area"},
            {"components", json::array({{{"type", "ExplosionSpawner"}, {"m_ExplosionPrefabs", json::array({Asset("templates/boom.json")})}}})}};
    // The root has to carry the LevelModifier, and its finish line reference resolves to the child
    // named Finish.
    level = {{"name", "Level"},
             {"components", json::array({{{"type", "LevelModifier"}, {"m_FinishedLine", Ref("Finish")}}})},
             {"children", json::array({{{"name", "Finish"}}})}};
    json theme = {{"Description", "Only"}};
    // The five fields can share one material file. None may be left out of the sound set: without
    // Crates, for one, the theme is reported.
    for (const char* field : {"Ground", "HidingWalls", "SideWalls", "Crates", "TopRoof"}) theme[field] = Asset("materials/m.json");
    // One specification entry is one designed level. THEME01 needs a list of at least one theme,
    // which is just what is given; THEME03 would need three.
    configuration = {
        {"type", "GameConfiguration"},
        {"GameCalibration",
         {{"SoundFX", json::array({{{"Description", "Caught"}}})},
          {"ColorThemes", json::array({theme})},
          {"ExplosiveAreaPrefab", Asset("templates/area.json")},
          {"StaticWeapons", json::array({{{"Description", "Any"}, {"Prefab", Asset("templates/weapon.json")}}})}}},
        {"LevelMaker",
         {{"Specification", json::array({{{"LevelBasePrefab", Asset("levels/level.json")},
                                          {"LevelTheme", "THEME01"},
                                          {"ModulePrefabs", json::array({Asset("templates/modules/fork.json")})}}})}}}};
    // The fork leads to L or R. Each branch node has to belong to some variant, or the module
    // would end at the fork.
    json fork = {{"name", "F"},
                 {"components", json::array({{{"type", "DualNodePosition"}, {"m_LeftNode", Ref("L")}, {"m_Right", Ref("R")}},
                                             {{"type", "CapsuleCollider"}, {"isTrigger", true}}})}};
    // Two waypoints are the fewest a walking guard may have.
    json walker = {{"name", "Walker"},
                   {"components", json::array({{{"type", "PatrolMovement"}, {"m_NodesPosition", json::array({Ref("W1"), Ref("W2")})}}})}};
    auto waypoint = [](const char* name) { return json{{"name", name}, {"components", json::array({{{"type", "GuardNodes"}}})}}; };
    // The lambda is called on the spot with "S", so spawner is the finished object and not a
    // function like waypoint.
    json spawner = [](const char* name) { return json{{"name", name}, {"components", json::array({{{"type", "WeaponSpawner"}}})}}; }("S");
    // One variant per branch. The first opens L with one guard and one spawner, since spawner k is
    // used against guard k; the second opens R with neither. Among the children, 0 is the fork, 1
    // is L and 3 is the walker, which the expected JSON pointers depend on.
    module = {{"name", "Fork"},
              {"components", json::array({{{"type", "ModuleModifier"},
                                           {"m_DualNodePosition", Ref("F")},
                                           {"ModuleDatas", json::array({{{"NodePositions", json::array({Ref("L")})},
                                                                         {"Guards", json::array({Ref("Walker")})},
                                                                         {"Destroyers", json::array({Ref("S")})}},
                                                                        {{"NodePositions", json::array({Ref("R")})}}})}}})},
              {"children", json::array({fork, Node("L", 8), Node("R", 8), walker, waypoint("W1"), waypoint("W2"), spawner})}};
  }
};

// Writes a data set to a temporary folder, runs the validator over it and hands the problems back
// as lines of text.
class Validator : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs going on at the same time out of each other's
    // folders.
    root = std::filesystem::temp_directory_path() /
           fmt::format("tiptoe-validator-{}-{}", ::getpid(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  Strings Problems(const DataSet& data) {
    // Starts from an empty folder, so a file left by the case before can't hide one that is meant
    // to be missing.
    std::filesystem::remove_all(root);
    Write("config/game_configuration.json", data.configuration);
    Write("levels/level.json", data.level);
    Write("templates/modules/fork.json", data.module);
    Write("templates/area.json", data.area);
    Write("templates/boom.json", {{"name", "Boom"}});
    Write("materials/m.json", data.material);
    Write("templates/weapon.json", data.weapon);
    // Null notes mean no file at all, which is how a case brings about "file not found"; an empty
    // list of notes is a different problem with a different message.
    if (!data.notes.is_null()) Write("config/level_notes.json", data.notes);
    // Created after the files are written and anew for each call, so it holds nothing loaded for
    // an earlier case.
    engine::AssetDatabase assets(root);
    Strings lines;
    for (const auto& problem : LevelValidator(assets).Validate()) lines.push_back(problem.ToString());
    return lines;
  }
  void Write(const std::string& path, const json& document) {
    // An output stream doesn't create folders, so the parents have to exist first.
    std::filesystem::create_directories((root / path).parent_path());
    // The stream is a temporary, destroyed at the end of the statement, so the document is flushed
    // and closed before the validator reads it.
    std::ofstream(root / path) << document.dump(2);
  }
  std::filesystem::path root;
};

// The baseline for the cases below: if the untouched set had problems of its own, a line found in
// a broken copy would prove little.
TEST_F(Validator, SoundDataHasNoProblems) { EXPECT_EQ(Problems(DataSet()), Strings{}); }

TEST_F(Validator, EachBrokenRuleIsReportedWithItsFileAndPointer) {
  // A case changes one data set and gives the full line expected: file, JSON pointer and message.
  // In the first, emptying the guards of variant 0 leaves its one spawner without a counterpart,
  // hence 1 weapon spawners but only 0 guards.
  struct Case {
    const char* what;
    std::function<void(DataSet&)> breakIt;
    std::string line;
  } cases[] = {
      {"more spawners than guards", [](DataSet& d) { d.module["components"][0]["ModuleDatas"][0]["Guards"] = json::array(); },
       "templates/modules/fork.json: /components/0/ModuleDatas/0/Destroyers: 1 weapon spawners but only 0 guards: spawner k is used "
       "against guard k"},
      {"a branch outside every variant", [](DataSet& d) { d.module["components"][0]["ModuleDatas"][1]["NodePositions"] = json::array({Ref("L")}); },
       "templates/modules/fork.json: /children/0/components/0/m_Right: the branch node \"R\" belongs to no variant: the module would end "
       "at the fork"},
      {"a theme beyond the list", [](DataSet& d) { d.configuration["LevelMaker"]["Specification"][0]["LevelTheme"] = "THEME03"; },
       "config/game_configuration.json: /LevelMaker/Specification/0/LevelTheme: theme 3 needs at least 3 colour themes, the "
       "configuration has 1"},
      {"no level template", [](DataSet& d) { d.configuration["LevelMaker"]["Specification"][0]["LevelBasePrefab"] = nullptr; },
       "config/game_configuration.json: /LevelMaker/Specification/0/LevelBasePrefab: the level names no level template"},
      {"a dangling reference", [](DataSet& d) { d.module["components"][0]["ModuleDatas"][0]["Guards"][0] = Ref("Nobody"); },
       "templates/modules/fork.json: /components/0/ModuleDatas/0/Guards/0: dangling reference: no object \"Nobody\""},
      {"a node without its trigger", [](DataSet& d) { d.module["children"][1]["components"].erase(1); },
       "templates/modules/fork.json: /children/1: the path node \"L\" needs a trigger CapsuleCollider to notice the player"},
      {"an explosion area without effects", [](DataSet& d) { d.area["components"][0]["m_ExplosionPrefabs"] = json::array(); },
       "templates/area.json: /components/0/m_ExplosionPrefabs: the explosion area has no explosion effects: a completed level would "
       "show nothing"},
      {"a level without a level root", [](DataSet& d) { d.level["components"] = json::array(); },
       "levels/level.json: /components: the level object's root carries no LevelModifier"},
      {"a theme without a material", [](DataSet& d) { d.configuration["GameCalibration"]["ColorThemes"][0].erase("Crates"); },
       "config/game_configuration.json: /GameCalibration/ColorThemes/0/Crates: the theme has no Crates material"},
      {"a walker with one waypoint",
       [](DataSet& d) { d.module["children"][3]["components"][0]["m_NodesPosition"] = json::array({Ref("W1")}); },
       "templates/modules/fork.json: /children/3/components/0/m_NodesPosition: the walking guard \"Walker\" needs at least two "
       "waypoints"},
      {"a weapon template of the bare base", [](DataSet& d) { d.weapon["components"][0]["type"] = "DestroyerPlayer"; },
       "templates/weapon.json: /: the weapon template carries none of the five weapons"},
      {"a dropping weapon without falling objects", [](DataSet& d) { d.weapon["components"][0]["type"] = "Weapon04"; },
       "config/game_configuration.json: /GameCalibration/FallingObjectPrefabs: a listed weapon drops falling objects but the list is "
       "empty"},
      {"a falling object without its component",
       [](DataSet& d) {
         // Weapon04 is what makes the falling objects matter. The list then names the area
         // template, a file that loads but whose root carries an ExplosionSpawner and no
         // FallingObject.
         d.weapon["components"][0]["type"] = "Weapon04";
         d.configuration["GameCalibration"]["FallingObjectPrefabs"] = json::array({Asset("templates/area.json")});
       },
       "templates/area.json: /components: the falling object's root carries no FallingObject"},
      {"a missing module file",
       [](DataSet& d) { d.configuration["LevelMaker"]["Specification"][0]["ModulePrefabs"][0] = Asset("templates/modules/gone.json"); },
       "config/game_configuration.json: /LevelMaker/Specification/0/ModulePrefabs/0: asset \"templates/modules/gone.json\" could not "
       "be loaded"},
      {"no notes on the levels", [](DataSet& d) { d.notes = nullptr; },
       "config/level_notes.json: /: file not found"},
      {"a level without its note", [](DataSet& d) { d.notes["Levels"] = json::array(); },
       "config/level_notes.json: /Levels: 0 notes for 1 designed levels: every designed level needs one"},
      {"a note out of place", [](DataSet& d) { d.notes["Levels"][0]["Level"] = 2; },
       "config/level_notes.json: /Levels/0/Level: the note in place 1 is numbered 2: notes follow the level list"},
      {"a note without a lesson", [](DataSet& d) { d.notes["Levels"][0]["Lesson"] = ""; },
       "config/level_notes.json: /Levels/0/Lesson: level 1 has no lesson"},
      {"a difficulty off the scale", [](DataSet& d) { d.notes["Levels"][0]["Difficulty"] = 11; },
       "config/level_notes.json: /Levels/0/Difficulty: difficulty 11 is outside 1 to 10"},
      {"a falling difficulty",
       [](DataSet& d) {
         // The level is doubled so that two notes fit the level count and the numbering. What
         // remains wrong is the difficulty, which goes from 2 to 1.
         d.configuration["LevelMaker"]["Specification"].push_back(d.configuration["LevelMaker"]["Specification"][0]);
         d.notes["Levels"].push_back({{"Level", 2}, {"Lesson", "Again"}, {"Difficulty", 1}});
       },
       "config/level_notes.json: /Levels/1/Difficulty: difficulty 1 falls below level 1's 2: the curve only rises"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Built anew on each pass so that the change made by one case doesn't reach the next.
    DataSet data;
    k.breakIt(data);
    const Strings problems = Problems(data);
    // Looks for the expected line among all those reported, so further problems caused by the same
    // change don't fail the case. On a failure the whole list is printed.
    EXPECT_NE(std::find(problems.begin(), problems.end(), k.line), problems.end()) << fmt::format("{}", fmt::join(problems, "\n"));
  }
}

}  // namespace
