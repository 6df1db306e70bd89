// The path preview: footprints alternating across trails, the line trail with its pointers, the
// fading of marks behind the character, silent trails and clearing.
#include "engine/core/Time.h"
#include "engine/data/Template.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "player/FootPrinter.h"
#include "tests/player/PlayerWorld.h"
#include "tests/support/AllocationCounter.h"

using namespace testplayer;
using engine::Vector3;

namespace {
// The renderer sits on a child, not on the named root, so code that wants a mark's colour has to
// search the children. The root's name lets the tests tell which template a mark was made from.
nlohmann::json Mark(const std::string& name) {
  return {{"name", name}, {"children", nlohmann::json::array({{{"name", "Sprite"}, {"components", nlohmann::json::array({{{"type", "SpriteRenderer"}}})}}})}};
}

// Make sets up the ground, the character and the shadow that carries the printer. Walk sends the
// shadow off along a path, and running frames makes it print. The tests then read the printer's
// lists of marks. Some tests skip Walk and put marks into the list themselves, so that only the
// fading is at work.
class Trail : public PlayerWorld {
 protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    // The printer gets pointers to these four members, so they have to stay in place as long as it
    // lives.
    left = {"left.json", Mark("Left")};
    right = {"right.json", Mark("Right")};
    line = {"line.json", Mark("Line")};
    pointer = {"pointer.json", Mark("Pointer")};
  }
  // A ground from z = -10 to 50 with its navigation mesh, the character standing at the origin
  // and the shadow beside it.
  FootPrinter& Make() {
    Game();
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    // The box is 1 high and 60 long, so its top lies at y = 0 and it reaches 30 to each side of z
    // = 20.
    ground->transform()->SetPosition(Vector3(0, -0.5f, 20));
    ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 1, 60));
    auto* surface = engine::GameObject::Create("Navigation")->AddComponent<engine::NavMeshSurface>();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this method returns a
    // reference.
    EXPECT_TRUE(surface->BuildNavMesh());
    character = engine::GameObject::Create("Player");
    engine::GameObject* shadow = engine::GameObject::Create("Shadow");
    shadow->transform()->SetPosition(Vector3(0, 0.5f, 0));
    auto* agent = shadow->AddComponent<engine::NavMeshAgent>();
    // The same 0.5 as the shadow's height, so the agent's base is on the ground.
    agent->SetBaseOffset(0.5f);
    auto* body = shadow->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    printer = shadow->AddComponent<FootPrinter>();
    printer->m_NavMeshAgent = agent;
    printer->m_Rigidbody = body;
    printer->m_Player = character;
    // The order sets the alternation: the first print is a left one.
    printer->m_FootPrefabs = {&left, &right};
    printer->m_Line = &line;
    printer->m_Pointer = &pointer;
    return *printer;
  }
  void Walk(const Vector3& to, bool print = true) {
    // The path is local and gone after this call, so its pointer is valid only inside
    // SetDestination. It is computed at ground height, while the shadow starts half a unit above.
    engine::NavMeshPath path;
    engine::NavMesh::CalculatePath(Vector3(0, 0, 0), to, engine::NavMesh::AllAreas, path);
    printer->SetDestination(Vector3(0, 0.5f, 0), to, &path, print);
  }
  std::vector<std::string> Names(const std::vector<engine::Ref<engine::GameObject>>& marks) const {
    std::vector<std::string> names;
    // A destroyed mark leaves an empty reference. It is named "gone", so a comparison fails with
    // readable text instead of a crash.
    for (const auto& m : marks) names.push_back(m ? m->name() : "gone");
    return names;
  }
  static float Alpha(const engine::Ref<engine::GameObject>& mark) {
    // This also works for the bare marks some tests make, whose renderer sits on the object
    // itself.
    return mark->GetComponentInChildren<engine::SpriteRenderer>()->color().w;
  }

  engine::Template left, right, line, pointer;
  engine::GameObject* character = nullptr;
  FootPrinter* printer = nullptr;
};
using Strings = std::vector<std::string>;
}  // namespace

TEST_F(Trail, FootprintsAlternateAndKeepAlternatingAcrossTrails) {
  FootPrinter& trail = Make();
  Walk(Vector3(0, 0, 20));
  Seconds(0.42f);  // a print after more than 0.13 s each: three marks
  EXPECT_EQ(Names(trail.m_FootSprites), (Strings{"Left", "Right", "Left"}));
  Walk(Vector3(0, 0, 20));  // a new trail clears the marks, not the alternation
  Seconds(0.3f);
  // The first trail ended on a left mark, so this one begins with a right one. 0.3 seconds holds
  // two intervals of 0.13.
  EXPECT_EQ(Names(trail.m_FootSprites), (Strings{"Right", "Left"}));
}

TEST_F(Trail, MarksLieHalfAUnitBelowTheShadowFacingItsWay) {
  FootPrinter& trail = Make();
  Walk(Vector3(0, 0, 20));
  Seconds(0.3f);
  ASSERT_FALSE(trail.m_FootSprites.empty());
  const engine::Transform* mark = trail.m_FootSprites.front()->transform();
  EXPECT_NEAR(mark->position().y, 0.0f, 0.15f);  // the mesh lies a voxel above the ground
  // Compared as an angle of up to one degree, since the path need not be exactly straight along z.
  EXPECT_NEAR(engine::Angle(mark->forward(), Vector3(0, 0, 1)), 0.0f, 1.0f);
}

TEST_F(Trail, ALineTrailSkipsItsFirstPrintAndAddsAPointerEveryThirdSegmentAimedAlongTheTrail) {
  config.GameCalibration.TrailType = TrailType::LINETRAIL;
  // A pointer comes with every third segment, so the seven segments below bring two.
  config.GameCalibration.LineIntervalCastPointer = 3;
  FootPrinter& trail = Make();
  Walk(Vector3(0, 0, 40));
  Seconds(0.2f);  // one print time passed: skipped
  EXPECT_TRUE(trail.m_FootSprites.empty());
  // 0.34 seconds have now passed. That is two intervals (0.26) but not three (0.39), and the first
  // print was skipped.
  Seconds(0.14f);  // the second print is the first segment
  EXPECT_EQ(trail.m_FootSprites.size(), 1u);
  while (trail.m_FootSprites.size() < 7) Frame();
  EXPECT_EQ(trail.m_PointerSprites.size(), 2u);  // with segments 3 and 6
  // Each segment looks at the next one.
  const engine::Transform* first = trail.m_FootSprites[0]->transform();
  const Vector3 toSecond = glm::normalize(trail.m_FootSprites[1]->transform()->position() - first->position());
  EXPECT_NEAR(engine::Angle(first->forward(), toSecond), 0.0f, 1.0f);
  // The last pointer looks at the segment three places per pointer along (index 6).
  const engine::Transform* lastPointer = trail.m_PointerSprites.back()->transform();
  // Two pointers at three places each give index 6, the seventh segment, which is why the loop
  // above waits for seven.
  const Vector3 aim = trail.m_FootSprites[6]->transform()->position() - lastPointer->position();
  // If the pointer stands on the segment it aims at, there is no direction, and normalizing would
  // divide by zero.
  if (glm::length(aim) > 1e-3f) {
    EXPECT_NEAR(engine::Angle(lastPointer->forward(), glm::normalize(aim)), 0.0f, 1.0f);
  }
  trail.clearFootsteps();
  // Both counters go back to zero, so the next line trail starts its skipping and its pointer
  // count afresh.
  EXPECT_EQ(trail.m_LinePrintCounter, 0);
  EXPECT_EQ(trail.m_SkipFirstCount, 0);
}

TEST_F(Trail, MarksAheadOfTheCharacterShowAndPassedOnesFadeByFivePerSecond) {
  FootPrinter& trail = Make();
  // Set directly, without SetDestination, so that no trail is walked and no prints are added to
  // the marks placed here.
  trail.m_Destination = Vector3(0, 0, 10);
  character->transform()->SetPosition(Vector3(0, 0, 4));  // 6 from the destination
  struct Placed {
    float z;
    float alphaAfterShortFade;
  } marks[] = {{2, 0.0f}, {4, 0.1f}, {4.0f, 0.1f}, {8, 0.1f}};
  // Marks are judged by their distance to the destination. The one at z = 2 is 8 away, more than
  // the character's 6, so it is passed. The one at 4 is just as far and still counts as ahead, and
  // the one at 8 is only 2 away.
  for (const Placed& m : marks) {
    engine::GameObject* mark = engine::GameObject::Create("Mark");
    mark->transform()->SetPosition(Vector3(0, 0, m.z));
    // The passed mark starts fully shown at 0.55 and the others start invisible, so each has the
    // whole way to fade.
    mark->AddComponent<engine::SpriteRenderer>()->SetColor(engine::Color(0.2f, 0.3f, 0.4f, m.z < 4 ? 0.55f : 0.0f));
    trail.m_FootSprites.push_back(mark);
  }
  Seconds(1.0f / 50);  // a little over a frame: each alpha moves at most 5 x frame time
  Frame();
  const float moved = 5.0f * (2 * kFrame);
  EXPECT_NEAR(Alpha(trail.m_FootSprites[0]), 0.55f - moved, 0.02f) << "passed: fading out";
  EXPECT_NEAR(Alpha(trail.m_FootSprites[1]), moved, 0.02f) << "exactly as far as the character: ahead";
  EXPECT_NEAR(Alpha(trail.m_FootSprites[3]), moved, 0.02f) << "ahead";
  // The whole way of 0.55 takes 0.11 seconds at 5 per second. The alpha has to stop exactly at 0
  // or 0.55 and not run past.
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(Alpha(trail.m_FootSprites[0]), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(trail.m_FootSprites[3]), 0.55f);
  // Fading may change only the alpha; the colour the mark was given must survive.
  const engine::Color kept = trail.m_FootSprites[3]->GetComponent<engine::SpriteRenderer>()->color();
  EXPECT_FLOAT_EQ(kept.x, 0.2f);
  EXPECT_FLOAT_EQ(kept.z, 0.4f);
}

TEST_F(Trail, WhenNothingDrawsTheWorldMarksKeepTheirColour) {
  FootPrinter& trail = Make();
  trail.m_Destination = Vector3(0, 0, 10);
  character->transform()->SetPosition(Vector3(0, 0, 4));
  engine::GameObject* mark = engine::GameObject::Create("Mark");
  mark->transform()->SetPosition(Vector3(0, 0, 2));  // passed: would fade out
  mark->AddComponent<engine::SpriteRenderer>()->SetColor(engine::Color(0.2f, 0.3f, 0.4f, 0.55f));
  trail.m_FootSprites.push_back(mark);
  // The mark is a passed one and would be gone within 0.11 seconds, so an unchanged alpha shows
  // that fading rests while nothing is drawn. It goes on once drawing is back.
  engine::RenderWorld::Current().SetDrawn(false);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(Alpha(mark), 0.55f);
  engine::RenderWorld::Current().SetDrawn(true);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(Alpha(mark), 0.0f);
}

TEST_F(Trail, AtTheEndTheShadowStopsAndOneMoreFootprintFollowsAnIntervalLater) {
  FootPrinter& trail = Make();
  Walk(Vector3(0, 0, 3));
  // At most 120 frames, so a walk that never ends fails the test instead of hanging it.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 120 && trail.m_IsMoving; ++i) Frame();
    return !trail.m_IsMoving;
  }());
  EXPECT_FALSE(trail.m_NavMeshAgent->enabled());
  // With the agent off and the body frozen, neither navigation nor physics moves the shadow on.
  EXPECT_EQ(trail.m_Rigidbody->constraints(), engine::RigidbodyConstraints::FreezeAll);
  const size_t printed = trail.m_FootSprites.size();
  // Longer than one print interval of 0.13 but shorter than two, so exactly one print is due. The
  // further half second shows that no more follow.
  Seconds(0.2f);
  EXPECT_EQ(trail.m_FootSprites.size(), printed + 1);
  Seconds(0.5f);
  EXPECT_EQ(trail.m_FootSprites.size(), printed + 1);
}

TEST_F(Trail, ASilentTrailLeavesNoMarksAndWalksOnPastItsEnd) {
  FootPrinter& trail = Make();
  Walk(Vector3(0, 0, 3), false);
  Seconds(2.0f);
  EXPECT_TRUE(trail.m_FootSprites.empty());
  // A printing trail of the same length turns the agent off at its end, as the test above shows; a
  // silent one leaves it on.
  EXPECT_TRUE(trail.m_NavMeshAgent->enabled());
}

TEST_F(Trail, BackAtTheStartTheShadowIsStoppedAndItsMarksAreGone) {
  FootPrinter& trail = Make();
  Walk(Vector3(0, 0, 20));
  Seconds(0.5f);
  // A copy, because onLevelLoaded empties the printer's own list and the marks must still be
  // reachable afterwards.
  std::vector<engine::Ref<engine::GameObject>> printed = trail.m_FootSprites;
  ASSERT_FALSE(printed.empty());
  trail.onLevelLoaded();
  Frame();
  for (const auto& mark : printed) EXPECT_FALSE(mark->activeInHierarchy()) << "out of sight, kept for the next trail";
  EXPECT_TRUE(trail.m_FootSprites.empty());
  // Back at the place where Make put it.
  EXPECT_NEAR(glm::distance(trail.transform()->position(), Vector3(0, 0.5f, 0)), 0.0f, 1e-4f);
  EXPECT_FALSE(trail.m_NavMeshAgent->enabled());
}

TEST_F(Trail, ANewTrailPrintsWithTheClearedMarksLookingAsFreshCopiesDo) {
  FootPrinter& trail = Make();
  Walk(Vector3(0, 0, 20));
  Seconds(0.5f);
  const std::vector<engine::Ref<engine::GameObject>> first = trail.m_FootSprites;
  // Three marks hold at least one left and one right, and two of them are enough for the short
  // second trail.
  ASSERT_GE(first.size(), 3u);
  // The marks are spoiled on purpose with a red, faint colour and a quarter turn, so anything
  // carried over into their next use would show.
  for (const auto& mark : first) {
    mark->GetComponentInChildren<engine::SpriteRenderer>()->SetColor(engine::Color(1, 0, 0, 0.3f));
    mark->transform()->SetEulerAngles(Vector3(0, 90, 0));
  }
  Walk(Vector3(0, 0, 20));
  // Checked before any frame runs: the marks were put aside by the new trail's start, and none has
  // been taken again yet.
  EXPECT_EQ(trail.Marks().WaitingCount(), first.size());
  Seconds(0.3f);
  ASSERT_FALSE(trail.m_FootSprites.empty());
  for (const auto& mark : trail.m_FootSprites) {
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](const auto& old) { return old.Get() == mark.Get(); }))
        << "printed with a kept mark, not a new one";
    EXPECT_TRUE(mark->activeInHierarchy());
    EXPECT_NEAR(engine::Angle(mark->transform()->forward(), Vector3(0, 0, 1)), 0.0f, 1.0f);
  }
  // A fresh copy starts white (the template's colour), then fades in; the red is gone.
  const engine::Color reused = trail.m_FootSprites.back()->GetComponentInChildren<engine::SpriteRenderer>()->color();
  // Only the colour is compared, since the alpha is still on its way in.
  EXPECT_EQ(engine::Vector3(reused), engine::Vector3(1, 1, 1));
}

TEST_F(Trail, DestroyingTheShadowTakesItsMarksWithIt) {
  FootPrinter& trail = Make();
  Walk(Vector3(0, 0, 20));
  Seconds(0.5f);
  // Clearing one trail and starting another leaves some marks waiting and others possibly in use.
  // Destroying the shadow has to remove both kinds.
  trail.clearFootsteps();
  Walk(Vector3(0, 0, 20));
  Seconds(0.2f);
  ASSERT_GT(trail.Marks().WaitingCount(), 0u);
  engine::Destroy(trail.gameObject());
  Frame();
  Frame();
  EXPECT_EQ(engine::GameObject::Find("Left"), nullptr);
  // Waiting marks are inactive, so the search passes true to include them.
  EXPECT_EQ(engine::FindObjectOfType<engine::SpriteRenderer>(true), nullptr);
}

TEST_F(Trail, OnceThePoolHasGrownPrintingATrailAllocatesNothing) {
  FootPrinter& trail = Make();
  // Computed once before the measuring, so that finding a path does not count as printing.
  engine::NavMeshPath path;
  engine::NavMesh::CalculatePath(Vector3(0, 0, 0), Vector3(0, 0, 20), engine::NavMesh::AllAreas, path);
  // The first round fills the pool and the second prints with reused marks, so the measured round
  // meets nothing new.
  for (int round = 0; round < 2; ++round) {  // the pool and every buffer reach their size
    trail.SetDestination(Vector3(0, 0.5f, 0), Vector3(0, 0, 20), &path);
    Seconds(1.0f);
  }
  const long before = testsupport::Allocations();
  trail.SetDestination(Vector3(0, 0.5f, 0), Vector3(0, 0, 20), &path);
  Seconds(1.0f);
  EXPECT_EQ(testsupport::Allocations() - before, 0);
  // Without this check a trail that printed nothing would pass too. One second holds seven
  // intervals of 0.13.
  EXPECT_GE(trail.m_FootSprites.size(), 6u);
}

TEST_F(Trail, AMarkPutWhereAnotherWasFadesItsOwnSpriteAndLeavesTheOldOneAlone) {
  FootPrinter& trail = Make();
  trail.m_Destination = Vector3(0, 0, 10);
  character->transform()->SetPosition(Vector3(0, 0, 4));
  auto mark = [](float z) {
    engine::GameObject* o = engine::GameObject::Create("Mark");
    o->transform()->SetPosition(Vector3(0, 0, z));
    o->AddComponent<engine::SpriteRenderer>()->SetColor(engine::Color(1, 1, 1, 0.0f));
    return o;
  };
  engine::GameObject* first = mark(8);  // ahead: fades in
  trail.m_FootSprites.push_back(first);
  Frame();
  // Taken after one frame, while the fade is still under way, so any further change to the old
  // mark would show.
  const float firstAlpha = Alpha(first);
  EXPECT_GT(firstAlpha, 0.0f);
  engine::GameObject* second = mark(8);
  // The new mark takes the same place in the list and in the world. A printer that remembered
  // sprites by place alone would go on fading the old one.
  trail.m_FootSprites[0] = second;
  Frame();
  EXPECT_GT(Alpha(second), 0.0f);
  EXPECT_FLOAT_EQ(Alpha(first), firstAlpha);
}
