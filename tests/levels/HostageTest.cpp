// The hostage set piece: it stands at the level's start, faces the player at the load, cries
// every 3 s, and at the first touch its guard groups run off ahead with their bodies bobbing.
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/HostageModule.h"
#include "tests/levels/LevelWorld.h"

using namespace testlevels;

namespace {

using engine::Vector3;

// Writes a set piece with a captive and two guard groups, and switches it on. Tests that need a
// player to face or a surface to run on call Ground() before Start().
class Hostage : public LevelWorld {
 protected:
  void SetUp() override {
    LevelWorld::SetUp();
    // The crying symbol: a short burst, so every cry starts it anew.
    const json cry = {{"name", "Cry"},
                      {"components", json::array({{{"type", "ParticleSystem"}, {"playOnAwake", false}, {"looping", false},
                                                   {"duration", 0.5}, {"startLifetime", 0.4}, {"rateOverTime", 0},
                                                   {"bursts", json::array({{{"time", 0}, {"count", 1}}})}}})}};
    // A member that runs gets an agent and an empty Body child to bob. The captive has neither and
    // carries the crying symbol instead.
    auto member = [&cry](const char* name, float x, bool runs) {
      // Bodies start out kinematic, which is how the tests tell the waiting scene from the
      // released one.
      json components = json::array({{{"type", "Rigidbody"}, {"isKinematic", true}, {"constraints", "FreezeRotation"}},
                                     {{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.4}, {"height", 1.8}}});
      if (runs) components.push_back({{"type", "NavMeshAgent"}, {"speed", 6}, {"radius", 0.4}, {"height", 1.8}});
      return json{{"name", name}, {"transform", {{"position", {x, 0, 0}}}}, {"components", components},
                  {"children", runs ? json::array({{{"name", "Body"}}}) : json::array({cry})}};
    };
    WriteAsset("templates/levels/hostage.json",
               {{"name", "Hostage"},
                {"components", json::array({{{"type", "HostageModule"},
                                             {"m_Hostage", {{"ref", "Captive"}}},
                                             {"m_GuardsA", {{"ref", "GuardsA"}}},
                                             {"m_GuardsB", {{"ref", "GuardsB"}}},
                                             {"m_GuardsABody", {{"ref", "GuardsA/Body"}}},
                                             {"m_GuardsBBody", {{"ref", "GuardsB/Body"}}},
                                             {"m_CryEmoji", {{"ref", "Captive/Cry"}}}}})},
                {"children", json::array({member("Captive", 0, false), member("GuardsA", -2, true), member("GuardsB", 2, true)})}});
    levelBase->root = LevelBaseJson({{"m_HostageModulePrefab", {{"asset", "templates/levels/hostage.json"}}}});
    config.GameCalibration.IsHostageMovementEnabled = true;
    module = AddModule(StraightModule("A", "a", 2));
  }
  // A floor long enough for the run, a navigation surface over it and the player behind the start.
  void Ground() {
    // The floor's top lies at y = -0.5 + 0.5 = 0. Its length of 180 around z = 70 covers -20 to
    // 160, so the goal of the run near 145 is still on it.
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3(0, -0.5f, 70));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(20, 1, 180));
    engine::GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>();
    // The player is a bare object with a name and a position, which is enough for the scene to
    // turn towards it.
    engine::GameObject* player = engine::GameObject::Create("Player");
    player->transform()->SetPosition(Vector3(6, 0, 4));
  }
  // The path is relative to the set piece; one that finds nothing gives null.
  engine::GameObject* Member(const char* path) const {
    engine::Transform* t = Level()->transform()->Find(std::string("Hostage/") + path);
    return t ? t->gameObject() : nullptr;
  }
  void Seconds(float s) {
    // The small margin keeps rounding in the summed time from adding one frame too many.
    for (float t = 0; t < s - 1e-4f; t += kFrame) Frame();
  }

  engine::Template* module = nullptr;
};

TEST_F(Hostage, TheSceneStandsAtTheStartAndFacesThePlayerWhileTheLevelWaits) {
  Ground();
  Specify({{module}});
  Start();
  engine::Transform* hostage = Level()->transform()->Find("Hostage");
  ASSERT_TRUE(hostage);
  EXPECT_EQ(hostage->position(), Vector3(0, 0, 16));
  Seconds(0.3f);
  // The player stands at (6, 0, 4), behind and to the right of the scene.
  for (const char* name : {"Captive", "GuardsA", "GuardsB"}) {
    SCOPED_TRACE(name);
    engine::Transform* t = Member(name)->transform();
    const Vector3 toPlayer = glm::normalize(Vector3(6, 0, 4) - t->position());
    // A dot product above 0.99 means within about 8 degrees. For the captive at (0, 0, 16) the way
    // to the player is (6, 0, -12), normalised about (0.45, 0, -0.89).
    EXPECT_GT(glm::dot(t->forward(), toPlayer), 0.99f);
    EXPECT_TRUE(Member(name)->GetComponent<engine::Rigidbody>()->isKinematic()) << "nobody moves before the touch";
  }
}

TEST_F(Hostage, TheHostageCriesThreeSecondsAfterTheLoadAndEveryThreeSecondsAfter) {
  Specify({{module}});
  Start();
  auto* cry = Level()->transform()->Find("Hostage/Captive/Cry")->GetComponent<engine::ParticleSystem>();
  std::vector<float> cries;
  float t = 0;
  bool wasPlaying = false;
  // Ten seconds hold the cries at 3, 6 and 9 and end before a fourth at 12.
  for (int frame = 0; frame < int(10 / kFrame); ++frame, t += kFrame) {
    Frame();
    // Notes the start of a burst, not every frame it plays. This needs the symbol to stop between
    // cries, which its short duration and lifetime allow.
    if (cry->isPlaying() && !wasPlaying) cries.push_back(t);
    wasPlaying = cry->isPlaying();
  }
  ASSERT_EQ(cries.size(), 3u);
  // The time noted is the one before the current frame is added, so a cry may be recorded slightly
  // early; two frames of slack allow for that.
  for (size_t i = 0; i < cries.size(); ++i) EXPECT_NEAR(cries[i], 3.0f * float(i + 1), 2 * kFrame);
}

TEST_F(Hostage, AtTheFirstTouchTheGuardGroupsRunOffAheadBobbing) {
  Ground();
  Specify({{module}});
  Start();
  gm->RefreshSurface();  // the player's controller does it at every load
  Seconds(0.5f);
  // The first touch is played by starting the game directly.
  gm->GameStart();
  Frame();
  // The captive stops being kinematic along with the guards, although it has no agent and stays
  // where it is.
  for (const char* name : {"Captive", "GuardsA", "GuardsB"})
    EXPECT_FALSE(Member(name)->GetComponent<engine::Rigidbody>()->isKinematic()) << name;
  for (const char* name : {"GuardsA", "GuardsB"}) {
    SCOPED_TRACE(name);
    auto* agent = Member(name)->GetComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->destination().z, 145, 1.0f);
    // The bobbing runs on the Body child, which leaves the position of the root to the agent.
    EXPECT_TRUE(engine::Tween::IsTweening(Member((std::string(name) + "/Body").c_str())));
  }
  const float startZ = Member("GuardsA")->transform()->position().z;
  Seconds(2);
  // At a speed of 6, two seconds give about 12 at best, so asking for 5 leaves room for speeding
  // up.
  EXPECT_GT(Member("GuardsA")->transform()->position().z, startZ + 5) << "running ahead along the level";
  EXPECT_LT(Member("Captive")->transform()->position().z, 17) << "the hostage stays";
}

TEST_F(Hostage, WithoutTheCalibrationSwitchTheLevelHasNoHostage) {
  // The level template from SetUp() still names the set piece, so the switch alone keeps it out.
  config.GameCalibration.IsHostageMovementEnabled = false;
  Specify({{module}});
  Start();
  EXPECT_EQ(engine::FindObjectOfType<HostageModule>(), nullptr);
  EXPECT_EQ(log.Take(), Strings{"OnLevelLoaded(1)"});
}

}  // namespace
