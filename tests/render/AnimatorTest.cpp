/*
 * Checks that an animator keeps a record of the triggers sent to it and passes them on to
 * listeners. A runtime stepped by hand supplies the frame and time stamped on a record entry, so
 * steps and triggers must keep their order. The tests read the result back in several ways: the
 * record itself, a tally by name, the last name and what a listener heard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"

using namespace engine;

namespace {
struct Listener : Component {
  std::vector<std::string> heard;
  void OnTrigger(const std::string& name) { heard.push_back(name); }
};
}  // namespace

TEST(Animator, RecordsTriggersInOrderWithTheirFrameAndTellsListeners) {
  Runtime runtime;
  GameObject* player = GameObject::Create("Player");
  auto* animator = player->AddComponent<Animator>();
  auto* listener = player->AddComponent<Listener>();
  animator->onTrigger.Add(listener, &Listener::OnTrigger);

  // Stepping first makes the stamps tell apart: "Move" lands on frame 1, and after a second 0.1 s
  // step the other two land on frame 2 at 0.2 s.
  runtime.Step(0.1f);
  animator->SetTrigger("Move");
  runtime.Step(0.1f);
  animator->SetTrigger("Move");
  animator->SetTrigger("Stop");

  const auto fired = animator->FiredTriggers();
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(*fired[0].name, "Move");
  EXPECT_EQ(fired[0].frame, 1);
  EXPECT_EQ(*fired[2].name, "Stop");
  EXPECT_EQ(fired[2].frame, 2);
  EXPECT_NEAR(fired[2].time, 0.2, 1e-6);
  EXPECT_EQ(animator->TriggerCount("Move"), 2);
  EXPECT_EQ(animator->TriggerCount("Busted"), 0);
  EXPECT_EQ(animator->lastTrigger(), "Stop");
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Move", "Move", "Stop"}));
}

TEST(Animator, IgnoresTriggersWhileItIsOff) {
  Runtime runtime;
  GameObject* guard = GameObject::Create("Guard");
  auto* animator = guard->AddComponent<Animator>();
  animator->SetEnabled(false);
  animator->SetTrigger("Busted");
  animator->SetEnabled(true);
  // The animator is enabled again by now, so this second attempt is refused because of the
  // inactive object alone.
  guard->SetActive(false);
  animator->SetTrigger("Busted");
  EXPECT_EQ(animator->TriggerCount("Busted"), 0);
  EXPECT_TRUE(animator->FiredTriggers().empty());
  EXPECT_EQ(animator->lastTrigger(), "");
}

TEST(Animator, KeepsTheLatestTriggersWhenSentEveryFrameForALongTime) {
  Runtime runtime;
  auto* animator = GameObject::Create("Player")->AddComponent<Animator>();
  // With the final "Toggle", 1001 triggers are sent. Counting from zero, the oldest kept is 745,
  // an odd number and so a "Stop". The tally of 500 "Move" covers i = 0, 2 ... 998, including
  // those the record has dropped.
  for (int i = 0; i < 1000; ++i) animator->SetTrigger(i % 2 ? "Stop" : "Move");
  animator->SetTrigger("Toggle");
  const auto fired = animator->FiredTriggers();
  ASSERT_EQ(fired.size(), Animator::kRecordSize);
  EXPECT_EQ(*fired.back().name, "Toggle");
  EXPECT_EQ(*fired.front().name, "Stop") << "the oldest kept is trigger 745";
  EXPECT_EQ(animator->TriggerCount("Move"), 500);
}
