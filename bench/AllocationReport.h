#pragma once
// Reports the heap allocations a benchmark made per iteration as the counter "allocs/frame",
// counted by the counting operator new of tests/support.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "tests/support/AllocationCounter.h"

inline void ReportAllocations(benchmark::State& state, long before) {
  const long after = testsupport::Allocations();
  state.counters["allocs/frame"] = double(after - before) / double(std::max<int64_t>(1, state.iterations()));
}
