// A continue after a failure rebuilds the module the player is in, at the same place and position
// in the hierarchy, with a fresh path, its variant open again and its guards back.
#include "player/Guard.h"
#include "tests/levels/LevelWorld.h"

using namespace testlevels;

namespace {

// Builds one level of four modules, M0 to M3, each with path nodes at 8 and 16 and a guard at 12.
// ContinueOnLastModule is switched on before the level starts.
class Continue : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    config.GameCalibration.ContinueOnLastModule = true;
    for (const char* name : {"M0", "M1", "M2", "M3"}) {
      json children = json::array({Node("a", 8), Node("b", 16), GuardObject("G", 12)});
      modules.push_back(AddModule(Module(name, json::array({Variant({"a", "b"}, {"G"})}), children)));
    }
    Specify({modules});
    Start();
  }
  // Walks the path like the player until the node handed out lies in module `index`.
  void WalkInto(int index) {
    // GetNextNode() can move the level on to the next module, so the current module is asked for
    // after the call and the index is read again on each pass.
    while (Level()->CurrentModuleIndex() < index) {
      NodePosition* next = Level()->GetNextNode();
      // In a helper this assertion ends only WalkInto() itself; the calling test goes on.
      ASSERT_TRUE(next);
      Level()->GetCurrentModule()->AddNode(next);
    }
    // The game manager is told once, about the module reached last, not about those passed on the
    // way.
    gm->NextModuleReached(Level()->GetCurrentModule());
  }
  std::vector<engine::InstanceId> ModuleIds() const {
    std::vector<engine::InstanceId> ids;
    for (const auto& m : Level()->m_ModuleModifier) ids.push_back(m->GetInstanceID());
    return ids;
  }
  std::vector<engine::Template*> modules;
};

TEST_F(Continue, OnlyTheModuleThePlayerIsInIsBuiltAgainInItsPlace) {
  gm->GameStart();
  WalkInto(2);
  Level()->GetCurrentModule()->AddNode(Level()->GetNextNode());  // the player reached M2/a
  ModuleModifier* caughtIn = ModuleAt(2);
  // Ids and sibling index are read while the old module still stands, as TryAgain() replaces it.
  const std::vector<engine::InstanceId> before = ModuleIds();
  const int siblingIndex = caughtIn->transform()->GetSiblingIndex();
  gm->GameOver();
  // Drops what was logged up to the failure so that the next check sees the continue alone.
  log.Take();

  gm->TryAgain();
  EXPECT_EQ(log.Take(), Strings{"OnContinueLevel(1)"});
  EXPECT_EQ(gm->GameState(), GameState::PREGAME);
  Frame();  // the replaced module is gone at the end of the frame

  const std::vector<engine::InstanceId> after = ModuleIds();
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  EXPECT_NE(after[2], before[2]);
  EXPECT_EQ(after[3], before[3]);
  ModuleModifier* fresh = ModuleAt(2);
  EXPECT_EQ(fresh->gameObject()->name(), "M2");
  EXPECT_FLOAT_EQ(fresh->transform()->localPosition().z, 80);
  EXPECT_EQ(fresh->transform()->GetSiblingIndex(), siblingIndex);
  EXPECT_EQ(Level()->transform()->childCount(), 4 + 4) << "level parts and modules, the old one gone";
  EXPECT_TRUE(fresh->m_NodesPosition.empty());
  EXPECT_FALSE(fresh->m_IsDataSet);
  EXPECT_EQ(Level()->CurrentModuleIndex(), 2);
  EXPECT_EQ(Level()->GetNextNode(), NodeAt("M2/a")) << "the rebuilt module starts its path again";
  // The count runs over the whole level and starts at one: M0 and M1 hold two nodes each, so M2/a
  // is 5 and M2/b is 6.
  EXPECT_EQ(Level()->GetHidepointByIndex(NodeAt("M2/b")), 6);
}

TEST_F(Continue, TheLevelCountsTheRebuiltModulesGuardsOnceInTheFrameOfTheContinue) {
  WalkInto(1);
  gm->GameStart();
  gm->GameOver();
  // Kept as an id, not a pointer, because the guard is about to be replaced.
  const engine::InstanceId oldGuard = Level()->transform()->Find("M1/G")->GetComponent<::Guard>()->GetInstanceID();
  ASSERT_EQ(Level()->GetGuards().size(), 4u);
  gm->TryAgain();
  const std::vector<::Guard*> guards = Level()->GetGuards();
  EXPECT_EQ(guards.size(), 4u) << "the old module's guards are on their way out and not counted";
  for (::Guard* guard : guards) EXPECT_NE(guard->GetInstanceID(), oldGuard);
  // Four modules with two nodes each; ten would mean that the replaced module's nodes were still
  // listed.
  EXPECT_EQ(Level()->m_HidePoints.size(), 8u);
  for (const auto& node : Level()->m_HidePoints) EXPECT_FALSE(node->gameObject()->parentObject()->IsDestroyQueued());
}

TEST_F(Continue, ContinuingOutsideAFailureRebuildsButChangesNoState) {
  WalkInto(1);
  gm->GameStart();
  log.Take();
  const engine::InstanceId before = ModuleAt(1)->GetInstanceID();
  // Called directly on the level, without going through the game manager's TryAgain(), while the
  // game is running.
  Level()->LevelContinue();
  EXPECT_NE(ModuleAt(1)->GetInstanceID(), before);
  EXPECT_TRUE(log.Take().empty()) << "the game manager ignores a continue outside GAMEOVER";
  EXPECT_EQ(gm->GameState(), GameState::GAMESTARTED);
}

}  // namespace
