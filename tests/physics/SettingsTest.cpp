/*
 * Writes a settings file into a temporary folder, loads it through an AssetDatabase and applies
 * it, then checks the global layer and physics state. Loading and applying add to one error list,
 * so a test sees the problems of both stages together. Invalid entries are expected to be reported
 * by their JSON path while valid ones still take effect. The last test decodes layer masks
 * directly, without a file.
 */
#include <filesystem>
#include <fstream>

#include "engine/data/AssetDatabase.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class Settings : public PhysicsTest {
 protected:
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  Settings() : folder(std::filesystem::temp_directory_path() / ("tiptoe-physics-settings-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder);
  }
  ~Settings() override {
    // The collision matrix is global and outlives the fixture, so a pair ignored by one test would
    // otherwise stay ignored in the next.
    Layers::SetIgnoreCollision(kPlayerLayer, kGuardLayer, false);
    std::filesystem::remove_all(folder);
  }
  PhysicsSettings* Load(const std::string& text, DataErrors& errors) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the database reads it.
    std::ofstream(folder / "physics.json") << text;
    // Held in a member so that the database outlives this call while the test uses the returned
    // settings. Another Load replaces it.
    database = std::make_unique<AssetDatabase>(folder);
    return database->Load<PhysicsSettings>("physics.json", errors);
  }
  std::filesystem::path folder;
  std::unique_ptr<AssetDatabase> database;
};

TEST_F(Settings, TheSettingsAssetDefinesLayersTheMatrixAndTheSolver) {
  DataErrors errors;
  PhysicsSettings* settings = Load(R"({"type": "PhysicsSettings",
      "layers": [{"index": 8, "name": "Player"}, {"index": 9, "name": "Guard"}, {"index": 12, "name": "Hole"}],
      "ignoreCollisions": [["Player", "Guard"]],
      "gravity": [0, -5, 0], "defaultSolverIterations": 4})", errors);
  ASSERT_TRUE(settings);
  // The message is evaluated only if the assertion fails, so errors[0] is not read from an empty
  // list.
  ASSERT_TRUE(errors.empty()) << errors[0].ToString();
  settings->Apply("physics.json", errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Layers::NameToLayer("Hole"), 12);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPlayerLayer, kGuardLayer));
  EXPECT_EQ(Physics::defaultSolverIterations(), 4);
  EXPECT_EQ(Physics::gravity(), Vector3(0, -5, 0));
}

TEST_F(Settings, EveryProblemIsReportedWithItsPlaceAndTheRestStillApplies) {
  DataErrors errors;
  PhysicsSettings* settings = Load(R"({"type": "PhysicsSettings",
      "layers": [{"index": 40, "name": "Far"}, {"index": 0, "name": "Floor"}, {"index": 13, "name": "Guard"},
                 {"index": 14, "name": "Crate"}],
      "ignoreCollisions": [["Player", "Nope"], ["Player"], ["Player", "Guard"]],
      "defaultSolverIterations": 0})", errors);
  ASSERT_TRUE(settings);
  settings->Apply("physics.json", errors);
  std::vector<std::string> where;
  for (const auto& e : errors) where.push_back(e.pointer);
  // Paths are compared in file order. Index 40 is out of range, layer 0 keeps its name, Guard
  // already names another layer, Nope is unknown, a pair needs two names, and 0 iterations are
  // refused.
  EXPECT_EQ(where, (std::vector<std::string>{"/layers/0/index", "/layers/1", "/layers/2/name", "/ignoreCollisions/0/1",
                                             "/ignoreCollisions/1", "/defaultSolverIterations"}));
  EXPECT_EQ(Layers::NameToLayer("Crate"), 14);
  EXPECT_EQ(Layers::LayerToName(0), "Default");
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPlayerLayer, kGuardLayer));
  EXPECT_EQ(Physics::defaultSolverIterations(), 6);
}

TEST_F(Settings, LayerMasksReadNumbersOrLayerNames) {
  struct Case {
    const char* text;
    uint32_t bits;  // the mask afterwards, starting from 7
    size_t problems;
  } cases[] = {{"5", 5u, 0}, {R"(["Player", "Default"])", (1u << kPlayerLayer) | 1u, 0}, {"[]", 0u, 0},
               {R"(["Player", "Nope"])", 1u << kPlayerLayer, 1}, {R"("Player")", 7u, 1}};
  for (const Case& c : cases) {
    DataErrors errors;
    DecodeContext ctx{"test", "", &errors, nullptr, nullptr};
    // Starting from 7 tells a cleared mask from an untouched one: an empty list gives 0, while a
    // bare string leaves 7 and adds one error. In a list, an unknown name is reported and the
    // known ones still count.
    LayerMask mask(7u);
    Codec<LayerMask>::Decode(json::parse(c.text), mask, ctx);
    EXPECT_EQ(errors.size(), c.problems) << c.text;
    EXPECT_EQ(mask.value, c.bits) << c.text;  // a value that is no mask at all leaves the old one
  }
}

}  // namespace
}  // namespace physics_test
