#pragma once
// Counts the program's heap allocations: every test binary replaces the global operator new
// family with a counting one (AllocationCounter.cpp), so a test can show that a steady frame
// allocates nothing:
//   const long before = testsupport::Allocations();
//   ... frames ...
//   EXPECT_EQ(testsupport::Allocations() - before, 0);
namespace testsupport {

long Allocations();

}  // namespace testsupport
