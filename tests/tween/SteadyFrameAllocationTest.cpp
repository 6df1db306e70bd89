// Steady frames of tween work allocate nothing once the pool has grown: tweens issued anew every
// frame (look-at turns, delayed height resets whose start kills a bounce), endless bounces started
// when none runs, delayed calls linked to their owner and a sequence with callbacks now and then.
// Counted by the test programs' counting operator new.
#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {
struct Presenter : Behaviour {
  GameObject* mesh = nullptr;
  int resets = 0;
  void LateUpdate() override {
    Transform* body = mesh->transform();
    Tween::LookAt(body, Vector3(float(Time::frameCount() % 7), 0, 5), 0.15f);
    Tween::LocalMoveY(body, 0, 0).SetDelay(0.15f).OnStart([this] {
      ++resets;
      if (Time::frameCount() % 20 == 0) Tween::Kill(mesh);
    });
    if (!Tween::IsTweening(mesh)) Tween::LocalMoveY(body, 0.5f, 0.1f).SetLoops(-1).SetId(mesh);
    Tween::DelayedCall(0.35f, [this] { ++resets; }).SetUpdate(true).SetLink(this);
    if (Time::frameCount() % 30 == 0)
      Sequence::Create()
          .Append(Tween::Scale(transform(), 1.5f, 0.1f).SetEase(Ease::OutBounce))
          .AppendCallback([this] { ++resets; })
          .Append(Tween::Scale(transform(), 1.0f, 0.15f))
          .SetUpdate(true)
          .SetId(this);
  }
};
}  // namespace

TEST(SteadyFrame, TweenWorkAllocatesNothing) {
  Runtime runtime;
  runtime.time().fixedDeltaTime = 1000.0f;
  auto* presenter = GameObject::Create("player")->AddComponent<Presenter>();
  presenter->mesh = GameObject::Create("mesh", presenter->transform());
  for (int i = 0; i < 120; ++i) runtime.Step(1.0f / 60.0f);  // the pool grows to what a frame needs

  const long before = testsupport::Allocations();
  for (int i = 0; i < 600; ++i) runtime.Step(1.0f / 60.0f);
  EXPECT_EQ(testsupport::Allocations() - before, 0);
  EXPECT_GT(presenter->resets, 600);
  EXPECT_GT(Tween::ActiveCount(), 10);
}
