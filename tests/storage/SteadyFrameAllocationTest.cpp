// Once a frame's keys have been seen, writing, reading and committing them again allocates
// nothing on our side. Counted by the test programs' counting operator new;
// SQLite's own allocations inside the commit go through malloc and are not counted here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/AllocationCounter.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

TEST(SteadyFrame, WritingReadingAndCommittingKnownKeysDoesNotAllocate) {
  tiptoe_test::TempFolder folder;
  Runtime runtime;
  Prefs::Use(SqliteKeyValueStore::OpenInFolder(folder.path()));
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("TotalVideosWatchedInDay" + std::to_string(i));

  auto frame = [&](int n) {
    for (const std::string& key : keys) Prefs::SetInt(key, Prefs::GetInt(key, 0) + n);
    Prefs::SetFloat("Volume", 0.5f);
    Prefs::SetString("LastInterstitialTimeStampString", "2024-03-01 10:00:00");
    runtime.Step(1.0f / 60.0f);
    // Reads after the commit.
    for (const std::string& key : keys) Prefs::HasKey(key);
    Prefs::GetInt("missing", 0);
  };
  frame(1);
  frame(1);
  const long before = testsupport::Allocations();
  for (int n = 0; n < 10; ++n) frame(1);
  EXPECT_EQ(testsupport::Allocations() - before, 0);
  EXPECT_EQ(Prefs::GetInt(keys[0], 0), 12);
  Prefs::Use(nullptr);
}

}  // namespace
