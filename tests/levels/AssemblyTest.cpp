// Assembly of a level from its module templates: spacing, the repeat rule, the explosion area and
// finish line, the wide-level spawner shift, themes, and the level root's odd cases.
#include <set>

#include "engine/render/MeshRenderer.h"
#include "game/MeshThemer.h"
#include "game/PanelThemeLink.h"
#include "game/PlayerLink.h"
#include "services/StorageKeys.h"
#include "tests/levels/LevelWorld.h"
#include "weapons/ExplosionSpawner.h"
#include "weapons/WeaponSpawner.h"

using namespace testlevels;

namespace {

// Sets up an explosion area and three straight modules A, B and C, from which a test specifies its
// level. The helpers read names and positions from the built level, so they need Start() to have
// run and left a level standing.
class Assembly : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    explosiveArea = AddTemplate("templates/levels/explosive_area.json",
                                {{"name", "ExplosiveArea"}, {"components", json::array({{{"type", "ExplosionSpawner"}}})}});
    config.GameCalibration.ExplosiveAreaPrefab = explosiveArea;
    a = AddModule(StraightModule("A", "a", 2));
    b = AddModule(StraightModule("B", "b", 2));
    c = AddModule(StraightModule("C", "c", 2));
  }
  // Follows the order of the level's module list, so a repeated template shows up as the same name
  // twice.
  std::vector<std::string> ModuleNames() const {
    std::vector<std::string> names;
    for (const auto& m : Level()->m_ModuleModifier) names.push_back(m->gameObject()->name());
    return names;
  }
  float ExplosionZ() const { return Level()->m_ExplosiveArea->transform()->localPosition().z; }
  float FinishZ() const { return Level()->m_FinishedLine->transform()->localPosition().z; }

  engine::Template* explosiveArea = nullptr;
  engine::Template *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(Assembly, ModulesStandOneModuleDistanceApartWithTheEndMarksBehindTheLast) {
  struct Case {
    float distance;
    std::vector<float> z;
    float explosion, finish;
  } cases[] = {{40, {0, 40, 80}, 80, 130}, {25, {0, 25, 50}, 50, 100}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.distance);
    config.GameCalibration.ModuleDistance = k.distance;
    Specify({{a, b, c}});
    Start();
    EXPECT_EQ(ModuleZ(), k.z);
    EXPECT_EQ(ModuleNames(), (Strings{"A", "B", "C"}));
    ASSERT_TRUE(Level()->m_ExplosiveArea);
    EXPECT_FLOAT_EQ(ExplosionZ(), k.explosion);
    EXPECT_EQ(Level()->m_ExplosiveArea->transform()->parent(), Level()->transform());
    EXPECT_FLOAT_EQ(FinishZ(), k.finish);
    EXPECT_EQ(log.Take(), Strings{"OnLevelLoaded(1)"});
    // Clears the objects of this round so that the next Start() doesn't find the old level still
    // standing.
    runtime.DestroyAllImmediate();
  }
}

TEST_F(Assembly, TheRepeatRuleBuildsAtMostOneLaterTemplateTwiceInARow) {
  // One diamond per level allows a single repeat, and the calibration switch has to be on as well.
  levelBase->root = LevelBaseJson({{"m_DiamondPerLevel", 1}});
  config.GameCalibration.IsDiamondEnabled = true;
  std::set<Strings> seen;
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    // Seeding just before the build makes the outcome of each round repeatable.
    engine::Random::InitState(seed);
    Specify({{a, b, c}});
    Start();
    const Strings names = ModuleNames();
    seen.insert(names);
    // A comes first and is never doubled. B or C may be, with the copy directly after its
    // original.
    EXPECT_TRUE(names == (Strings{"A", "B", "C"}) || names == (Strings{"A", "B", "B", "C"}) ||
                names == (Strings{"A", "B", "C", "C"}))
        << fmt::format("{}", fmt::join(names, ","));
    const std::vector<float> expected = names.size() == 4 ? std::vector<float>{0, 40, 80, 120} : std::vector<float>{0, 40, 80};
    EXPECT_EQ(ModuleZ(), expected);
    // A repeat uses up the level's one diamond, so a build with four modules ends at 0 and one
    // with three keeps its 1.
    EXPECT_EQ(Level()->m_DiamondPerLevel, names.size() == 4 ? 0 : 1);
    runtime.DestroyAllImmediate();
  }
  EXPECT_EQ(seen.size(), 3u) << "over these seeds every outcome turns up";
}

TEST_F(Assembly, WithoutDiamondsOrCopiesLeftNoTemplateIsRepeated) {
  // Either condition alone blocks the repeat: the switch off with three copies left, or the switch
  // on with none.
  struct Case {
    bool diamonds;
    int copies;
  } cases[] = {{false, 3}, {true, 0}};
  for (const Case& k : cases) {
    levelBase->root = LevelBaseJson({{"m_DiamondPerLevel", k.copies}});
    config.GameCalibration.IsDiamondEnabled = k.diamonds;
    // Repeats are random, so a single seed without one would prove little.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
      engine::Random::InitState(seed);
      Specify({{a, b, c}});
      Start();
      EXPECT_EQ(ModuleNames(), (Strings{"A", "B", "C"}));
      runtime.DestroyAllImmediate();
    }
  }
}

TEST_F(Assembly, AWideLevelMovesEverySpawnerOutToItsSide) {
  json children = json::array({Node("n1", 4), SpawnerObject("S1", 10, 3), SpawnerObject("S2", 12, -0.5f), SpawnerObject("S3", 14, 0)});
  engine::Template* armed = AddModule(Module("Armed", json::array({Variant({"n1"})}), children));
  struct Case {
    const char* size;
    // In a large level the sign of x picks the side, and zero counts as positive: 3 and 0 go to
    // 8.16, -0.5 goes to -8.16. A small level leaves x as authored.
    std::vector<float> x;
  } cases[] = {{"LARGE", {8.16f, -8.16f, 8.16f}}, {"SMALL", {3, -0.5f, 0}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.size);
    levelBase->root = LevelBaseJson({{"m_LevelSize", k.size}});
    Specify({{a, armed}});
    Start();
    ASSERT_EQ(Level()->m_WeaponSpawners.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      const engine::Vector3 p = Level()->m_WeaponSpawners[i]->transform()->position();
      EXPECT_FLOAT_EQ(p.x, k.x[i]);
      // The armed module is the second, so it starts at 40, and its spawners at 10, 12 and 14 end
      // up at 50, 52 and 54.
      EXPECT_FLOAT_EQ(p.z, 40.0f + 10.0f + 2.0f * static_cast<float>(i)) << "only x moves";
    }
    runtime.DestroyAllImmediate();
  }
}

TEST_F(Assembly, ADesignedLevelIsPaintedWithItsThemeModulesIncluded) {
  // The themer type decides which of the theme's materials the mesh gets: WALLS takes HidingWalls
  // and CRATE takes Crates.
  auto themed = [](const char* name, const char* type) {
    return json{{"name", name},
                {"components", json::array({{{"type", "MeshRenderer"}}, {{"type", "MeshThemer"}, {"m_Type", type}}})}};
  };
  engine::Template* cover =
      AddModule(Module("Cover", json::array({Variant({"n1"})}), json::array({Node("n1", 4), themed("Wall", "WALLS"), themed("Crate", "CRATE")})));
  std::string panelTheme;
  // Connected before the level starts so that the theme announcement isn't missed.
  PanelThemeLink::Connect([&](const ColorThemeData& theme) { panelTheme = theme.Description; });
  Specify({{cover}}, LevelTheme::THEME02);
  Start();
  Frame();
  // The callback writes to a local of this test, so it must be gone before the test returns.
  PanelThemeLink::Connect(nullptr);
  EXPECT_EQ(panelTheme, "Theme2") << "the HUD and the pre-game panel get the theme too";
  // The list counts from zero, so THEME02 is entry 1.
  const ColorThemeData& theme = config.GameCalibration.ColorThemes[1];
  EXPECT_EQ(Level()->ColorThemeData().Description, "Theme2");
  auto material = [&](const std::string& path) {
    return Level()->transform()->Find(path)->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  };
  EXPECT_EQ(material("Ground"), theme.Ground);
  EXPECT_EQ(material("SideWall"), theme.SideWalls);
  EXPECT_EQ(material("Roof"), theme.TopRoof);
  EXPECT_EQ(material("Cover/Wall"), theme.HidingWalls);
  EXPECT_EQ(material("Cover/Crate"), theme.Crates);
}

TEST_F(Assembly, ALevelBeyondTheDesignedListGetsARandomTheme) {
  std::set<std::string> beyond, within;
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    // Rank 1 lies within the ten specified levels and rank 11 just beyond them. Both run with the
    // same seed, so a difference in theme comes from the rank.
    for (int highest : {1, 11}) {
      engine::Random::InitState(seed);
      engine::Prefs::SetInt(QuorvaneSDKSlim::StorageKeys::HighScoreLevel, highest);
      Specify(std::vector<std::vector<engine::Template*>>(10, {a}), LevelTheme::THEME02);
      Start();
      ASSERT_EQ(gm->GetLevelRank(), highest);
      (highest > 10 ? beyond : within).insert(Level()->ColorThemeData().Description);
      runtime.DestroyAllImmediate();
    }
  }
  EXPECT_EQ(within, (std::set<std::string>{"Theme2"}));
  // Which themes come up doesn't matter; more than one over 16 seeds shows that the specified
  // THEME02 no longer decides.
  EXPECT_GT(beyond.size(), 1u);
}

TEST_F(Assembly, ACompletedLevelSendsThePlayerToTheFinishLineAndSetsOffTheExplosions) {
  std::vector<engine::Vector3> destinations;
  PlayerLink::Connect(nullptr, [&](const engine::Vector3& to) { destinations.push_back(to); });
  Specify({{a, b}});
  Start();
  EXPECT_FALSE(Level()->m_ExplosiveArea->m_start);
  gm->GameStart();
  gm->LevelComplete();
  // Cleared because the second callback captures the local vector by reference.
  PlayerLink::Connect(nullptr, nullptr);
  // Module B starts at 40 and the finish line is 50 further on, hence 90.
  EXPECT_EQ(destinations, (std::vector<engine::Vector3>{{0, 0, 90}}));
  EXPECT_TRUE(Level()->m_ExplosiveArea->m_start);
}

TEST_F(Assembly, ALevelWithoutModulesStillLoadsWithItsEndMarksAtTheStart) {
  // One level with an empty module list, as opposed to no level at all.
  Specify({{}});
  Start();
  EXPECT_TRUE(Level()->m_ModuleModifier.empty());
  EXPECT_FLOAT_EQ(ExplosionZ(), 0);
  EXPECT_FLOAT_EQ(FinishZ(), 50);
  // Without modules there is no path, and both queries answer with null.
  EXPECT_EQ(Level()->GetNextNode(), nullptr);
  EXPECT_EQ(Level()->GetCurrentModule(), nullptr);
  EXPECT_EQ(log.Take(), Strings{"OnLevelLoaded(1)"});
}

TEST_F(Assembly, ALevelMarkedToDestroyItselfNeverLoads) {
  levelBase->root = LevelBaseJson({{"m_DestroyOnStart", true}});
  Specify({{a}});
  Start();
  Frame();
  EXPECT_EQ(gm->LevelModifier(), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<LevelModifier>(), nullptr);
  EXPECT_EQ(engine::FindObjectOfType<ModuleModifier>(), nullptr);
  // The load event stays out too, so a listener doesn't hear of a level that is already gone.
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(Assembly, TheHostageSetPieceStandsAtTheStartOnlyWhenSwitchedOn) {
  WriteAsset("templates/levels/hostage.json", {{"name", "Hostage"}, {"components", json::array({{{"type", "HostageModule"}}})}});
  levelBase->root = LevelBaseJson({{"m_HostageModulePrefab", {{"asset", "templates/levels/hostage.json"}}}});
  for (bool enabled : {true, false}) {
    config.GameCalibration.IsHostageMovementEnabled = enabled;
    Specify({{a, b}});
    Start();
    engine::Transform* hostage = Level()->transform()->Find("Hostage");
    ASSERT_EQ(hostage != nullptr, enabled);
    if (hostage) {
      EXPECT_EQ(hostage->position(), engine::Vector3(0, 0, 16));
    }
    // The set piece takes no module slot: the first module still starts at 0.
    EXPECT_EQ(ModuleZ(), (std::vector<float>{0, 40}));
    runtime.DestroyAllImmediate();
  }
}

}  // namespace
