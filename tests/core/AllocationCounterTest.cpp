#include <gtest/gtest.h>

#include <memory>

#include "tests/support/AllocationCounter.h"

// The steady-frame tests of every module rely on the counter; it must see a real allocation.
TEST(AllocationCounter, CountsEveryKindOfNew) {
  const long before = testsupport::Allocations();
  auto one = std::make_unique<int>(1);
  auto many = std::make_unique<int[]>(8);
  struct alignas(64) Wide { char bytes[64]; };
  auto wide = std::make_unique<Wide>();
  EXPECT_EQ(testsupport::Allocations() - before, 3);
}
