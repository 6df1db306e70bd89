// The path handed out node by node: within a module, across modules, through forks that fix the
// variant, and the weapon pairs of the chosen variant.
#include "game/DualNodePosition.h"
#include "player/Guard.h"
#include "tests/levels/LevelWorld.h"
#include "weapons/DestroyerPlayer.h"
#include "weapons/WeaponSpawner.h"

using namespace testlevels;

namespace {

// A weapon that records what the module asks of it.
struct RecordingWeapon : DestroyerPlayer {
  // Logging the guard's name with the call lets a test check both the order and which guard was
  // paired with this weapon.
  void PrePlayDestroyer(::Guard* i_Patroler) override { calls.push_back("ready " + i_Patroler->gameObject()->name()); }
  void PlayDestroyer(::Guard* i_Patroler) override { calls.push_back("fire " + i_Patroler->gameObject()->name()); }
  std::vector<std::string> calls;
};

class NodePath : public LevelWorld {
 protected:
  std::string Name(const engine::Component* c) const { return c ? c->gameObject()->name() : "none"; }
  // Asks the level for the next node and, like the player, records it as reached.
  std::string WalkOn() {
    // The current module is read after GetNextNode because that call may move the level on: when
    // it returns b1, the node has to be recorded in B, not in A.
    NodePosition* next = Level()->GetNextNode();
    if (next) Level()->GetCurrentModule()->AddNode(next);
    return Name(next);
  }
  // A module with fork F and the variants (L1, L2) with guard GL and spawner SL, and (R1, R2)
  // with guards GR1, GR2 and spawners SR1, SR2.
  json ForkModule(const std::string& name) {
    // The sides differ in size on purpose of comparison: one guard on the left, two on the right,
    // so the guard count alone tells which variant was chosen.
    json children = json::array({Fork("F", 2, "L1", "R1"), Node("L1", 8, -3), Node("L2", 16, -3), Node("R1", 8, 3), Node("R2", 16, 3),
                                 GuardObject("GL", 20), GuardObject("GR1", 22), GuardObject("GR2", 24),
                                 SpawnerObject("SL", 20), SpawnerObject("SR1", 22), SpawnerObject("SR2", 24)});
    // The order sets the index checked by the tests: 0 for the L variant, 1 for the R variant.
    // Guards and spawners pair up by their place in the two lists, so GR2 belongs to SR2.
    return Module(name, json::array({Variant({"L1", "L2"}, {"GL"}, {"SL"}), Variant({"R1", "R2"}, {"GR1", "GR2"}, {"SR1", "SR2"})}),
                  children, "F");
  }
};

TEST_F(NodePath, AModuleWithoutForkHandsOutTheFirstVariantInOrder) {
  Specify({{AddModule(StraightModule("M", "n", 3))}});
  Start();
  ModuleModifier* module = ModuleAt(0);
  EXPECT_EQ(Name(module->GetNextNode()), "n1");
  EXPECT_EQ(Name(module->GetNextNode()), "n1") << "asking again without reaching it gives the same node";
  // Reaching a node is what moves the path forward; GetNextNode alone leaves it where it is.
  module->AddNode(module->GetNextNode());
  EXPECT_EQ(Name(module->GetNextNode()), "n2");
  module->AddNode(NodeAt("M/n2"));
  module->AddNode(NodeAt("M/n3"));
  EXPECT_EQ(module->GetNextNode(), nullptr);
  EXPECT_EQ(module->CurrentHidepointReached, nullptr) << "the empty answer is stored too";
  // With no fork there is nothing to wait for, so the only variant is settled as soon as nodes are
  // asked for.
  EXPECT_TRUE(module->m_IsDataSet);
  EXPECT_EQ(module->m_DataIndex, 0);
}

TEST_F(NodePath, TheLevelMovesOnToTheNextModuleAndRaisesModuleCompleteOnce) {
  Specify({{AddModule(StraightModule("A", "a", 2)), AddModule(StraightModule("B", "b", 1)), AddModule(StraightModule("C", "c", 1))}});
  Start();
  // Drops the events of loading, so the checks below see only what walking raises.
  log.Take();
  EXPECT_EQ(WalkOn(), "a1");
  EXPECT_EQ(WalkOn(), "a2");
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(WalkOn(), "b1");
  // The event carries the module being entered, not the one just finished: leaving A for b1
  // reports B.
  EXPECT_EQ(log.Take(), Strings{"OnModuleComplete(B)"});
  EXPECT_EQ(Level()->CurrentModuleIndex(), 1);
  EXPECT_EQ(WalkOn(), "c1");
  EXPECT_EQ(log.Take(), Strings{"OnModuleComplete(C)"});
  EXPECT_EQ(WalkOn(), "none");
  // Asking past the end again must neither raise another event nor move the module index.
  EXPECT_EQ(Level()->GetNextNode(), nullptr);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(Level()->CurrentModuleIndex(), 2) << "the end of the path stays at the last module";
}

TEST_F(NodePath, TheBranchFirstEnteredAfterAForkFixesTheVariantWithItsGuardsAndSpawners) {
  Specify({{AddModule(ForkModule("M"))}});
  Start();
  ModuleModifier* module = ModuleAt(0);
  EXPECT_EQ(Name(module->GetNextNode()), "F");
  EXPECT_EQ(Name(module->GetNextNode()), "F") << "the fork until it is reached";
  // Handing out the fork does not choose a side; the variant stays open until a branch node has
  // been reached.
  EXPECT_FALSE(module->m_IsDataSet);
  module->AddNode(NodeAt("M/F"));
  module->AddNode(NodeAt("M/R1"));  // the player took the right branch
  // R1 is found in the second variant, so that variant is fixed and its next unreached node, R2,
  // follows.
  EXPECT_EQ(Name(module->GetNextNode()), "R2");
  EXPECT_EQ(module->m_DataIndex, 1);
  // Two guards can only come from the right variant, as the left one lists GL alone.
  ASSERT_EQ(module->m_PatrolMovements.size(), 2u);
  EXPECT_EQ(Name(module->m_PatrolMovements[0].Get()), "GR1");
  EXPECT_EQ(Name(module->m_Destroyer[1].Get()), "SR2");
  module->AddNode(NodeAt("M/L1"));  // a node of the other variant later on changes nothing
  module->GetNextNode();
  EXPECT_EQ(module->m_DataIndex, 1);
  EXPECT_EQ(Name(module->m_PatrolMovements[0].Get()), "GR1");
}

TEST_F(NodePath, AForkWhoseBranchBelongsToNoVariantHandsTheLevelOnToTheNextModule) {
  // The fork offers Stray as a branch, but the single variant lists only R1 and R2, so reaching
  // Stray matches nothing.
  json children = json::array({Fork("F", 2, "Stray", "R1"), Node("Stray", 8, -3), Node("R1", 8, 3), Node("R2", 16, 3)});
  engine::Template* broken = AddModule(Module("Broken", json::array({Variant({"R1", "R2"})}), children, "F"));
  Specify({{broken, AddModule(StraightModule("B", "b", 1))}});
  Start();
  EXPECT_EQ(WalkOn(), "F");
  Level()->GetCurrentModule()->AddNode(NodeAt("Broken/Stray"));
  EXPECT_EQ(WalkOn(), "b1");
  EXPECT_EQ(Level()->CurrentModuleIndex(), 1);
}

TEST_F(NodePath, HidePointsCountTheForkFirstThenEveryVariantAcrossModules) {
  Specify({{AddModule(StraightModule("A", "a", 2)), AddModule(ForkModule("M"))}});
  Start();
  // Both variants are counted although a player walks only one: two nodes in A give 1 and 2, the
  // fork is 3, the left branch takes 4 and 5, the right 6 and 7.
  struct Case {
    std::string path;
    int index;
  } cases[] = {{"A/a1", 1}, {"A/a2", 2}, {"M/F", 3}, {"M/L1", 4}, {"M/L2", 5}, {"M/R1", 6}, {"M/R2", 7}};
  for (const Case& k : cases) {
    EXPECT_EQ(Level()->GetHidepointByIndex(NodeAt(k.path)), k.index) << k.path;
    // The level stores the zero-based position while the call returns it plus one, so a null node
    // gives 0 and leaves -1.
    EXPECT_EQ(Level()->m_CurrentHidepointIndex, k.index - 1);
  }
  EXPECT_EQ(Level()->GetHidepointByIndex(nullptr), 0);
  EXPECT_EQ(Level()->m_CurrentHidepointIndex, -1);
}

TEST_F(NodePath, WeaponsFireAtTheirGuardsInPairsAndNothingPastTheLastPair) {
  Specify({{AddModule(ForkModule("M"))}});
  Start();
  ModuleModifier* module = ModuleAt(0);
  std::vector<RecordingWeapon*> weapons;
  for (const char* spawner : {"M/SR1", "M/SR2"}) {
    auto* weapon = Level()->transform()->Find(spawner)->gameObject()->AddComponent<RecordingWeapon>();
    // The recording weapon is put into the spawner by hand, before the variant is fixed, so the
    // module's calls end up in its list.
    Level()->transform()->Find(spawner)->GetComponent<WeaponSpawner>()->DestroyerPlayer = weapon;
    weapons.push_back(weapon);
  }
  module->AddNode(NodeAt("M/F"));
  module->AddNode(NodeAt("M/R1"));
  // Fixes the right variant, which fills the guard and spawner lists; the weapon calls below
  // depend on them.
  module->GetNextNode();
  module->PrePlayDestroyer();
  module->DestroyGuard();
  module->PrePlayDestroyer();
  module->DestroyGuard();
  EXPECT_EQ(weapons[0]->calls, (Strings{"ready GR1", "fire GR1"}));
  EXPECT_EQ(weapons[1]->calls, (Strings{"ready GR2", "fire GR2"}));
  // A third round with only two pairs: no weapon is called, yet the index goes from 2 to 3.
  module->PrePlayDestroyer();
  module->DestroyGuard();
  EXPECT_EQ(module->m_CurrentGuardIndex, 3) << "the index advances even past the last pair";
  EXPECT_EQ(weapons[1]->calls.size(), 2u);
}

TEST_F(NodePath, ASpawnerWithoutAWeaponIsSkippedButStillCountsAsAPair) {
  Specify({{AddModule(ForkModule("M"))}});
  Start();
  ModuleModifier* module = ModuleAt(0);
  module->AddNode(NodeAt("M/F"));
  module->AddNode(NodeAt("M/L1"));
  // Chooses the left variant, whose single pair is GL with SL, and no weapon is placed in SL. One
  // round still moves the index from 0 to 1.
  module->GetNextNode();
  module->PrePlayDestroyer();
  module->DestroyGuard();
  EXPECT_EQ(module->m_CurrentGuardIndex, 1);
}

}  // namespace
