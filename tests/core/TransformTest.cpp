// Transforms under degenerate parents.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

using engine::Vector3;

TEST(Transform, AWorldPlaceUnderAParentScaledToNothingLeavesTheChildWhereItWas) {
  engine::Runtime runtime;
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  engine::GameObject* child = engine::GameObject::Create("Child", parent->transform());
  parent->transform()->SetPosition(Vector3(1, 2, 3));
  child->transform()->SetLocalPosition(Vector3(0, 1, 0));
  parent->transform()->SetLocalScale(Vector3(0));
  // A zero scale has no inverse, so no local position could put the child at (5, 5, 5); the call
  // must change nothing.
  child->transform()->SetPosition(Vector3(5, 5, 5));
  EXPECT_EQ(child->transform()->localPosition(), Vector3(0, 1, 0));
  const Vector3 world = child->transform()->position();
  EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z));
  // The parent's position plus the local offset times zero: (1, 2, 3) + 0 * (0, 1, 0). Dividing by
  // the scale would have given infinities or NaN instead.
  EXPECT_EQ(world, Vector3(1, 2, 3));
  runtime.DestroyAllImmediate();
}

}  // namespace
