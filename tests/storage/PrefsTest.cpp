// The static facade and its place in the frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "RawDatabase.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using tiptoe_test::RawDatabase;
using tiptoe_test::TempFolder;

namespace {

// Prefs is static, so its store outlives a test. Resetting it on both sides keeps values from
// leaking between tests.
class PrefsFacade : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::Use(nullptr); }
  // Runs before the folder member is destroyed, so a file store is let go while its folder still
  // exists.
  void TearDown() override { Prefs::Use(nullptr); }
  void UseFile() { Prefs::Use(SqliteKeyValueStore::OpenInFolder(folder.path())); }
  std::string OnDisk(const std::string& key) {
    RawDatabase raw(folder.path() / "prefs.sqlite3");
    return raw.Text("SELECT value FROM prefs WHERE key = '" + key + "'");
  }
  TempFolder folder;
};

// Writes in Update and LateUpdate and looks at the file from outside meanwhile.
struct Writer : Behaviour {
  // Must be set before the first Step, since calling an empty std::function throws.
  std::function<std::string()> onDisk;
  std::string seenInUpdate, seenInLateUpdate;
  void Update() override {
    Prefs::SetInt("Counter", Prefs::GetInt("Counter", 0) + 1);
    seenInUpdate = onDisk();
  }
  void LateUpdate() override {
    Prefs::SetString("Stamp", "late");
    seenInLateUpdate = onDisk();
  }
};

TEST_F(PrefsFacade, StartsInMemoryWithDefaults) {
  EXPECT_EQ(Prefs::GetInt("HighScoreLevel", 0), 0);
  Prefs::SetInt("HighScoreLevel", 3);
  EXPECT_EQ(Prefs::GetInt("HighScoreLevel", 0), 3);
  // A pointer cast yields null for any other store type, so this proves which one is in use.
  EXPECT_NE(dynamic_cast<MemoryKeyValueStore*>(&Prefs::Store()), nullptr);
}

TEST_F(PrefsFacade, WritesOfAFrameAreCommittedTogetherAtTheEndOfTheFrame) {
  UseFile();
  Runtime runtime;
  Writer* writer = GameObject::Create("writer")->AddComponent<Writer>();
  writer->onDisk = [this] { return OnDisk("Counter") + "/" + OnDisk("Stamp"); };

  runtime.Step(1.0f / 60.0f);
  EXPECT_EQ(writer->seenInUpdate, "<none>/<none>");
  EXPECT_EQ(writer->seenInLateUpdate, "<none>/<none>");
  EXPECT_EQ(OnDisk("Counter") + "/" + OnDisk("Stamp"), "1/late");

  // During this frame the counter is already 2 for readers of Prefs, while the file still shows
  // the 1 from the first frame.
  runtime.Step(1.0f / 60.0f);
  EXPECT_EQ(writer->seenInLateUpdate, "1/late");  // the second frame's write waits for its end
  EXPECT_EQ(OnDisk("Counter"), "2");
}

TEST_F(PrefsFacade, ReadsSeeWritesThatAreNotCommittedYet) {
  UseFile();
  Prefs::SetFloat("Volume", 0.25f);
  Prefs::DeleteKey("Missing");
  EXPECT_EQ(Prefs::GetFloat("Volume", 1.0f), 0.25f);
  EXPECT_TRUE(Prefs::HasKey("Volume"));
  EXPECT_EQ(OnDisk("Volume"), "<none>");
  EXPECT_TRUE(Prefs::Save());
  // 0.25 is exact in binary, so its text form has no rounding digits.
  EXPECT_EQ(OnDisk("Volume"), "0.25");
}

TEST_F(PrefsFacade, WritesAfterTheLastFrameAreCommittedWhenTheRuntimeEnds) {
  UseFile();
  {
    Runtime runtime;
    runtime.Step(1.0f / 60.0f);
    // No Step follows, so only the end of the scope, which destroys the runtime, can commit this
    // write.
    Prefs::SetInt("GameLaunchCount", 7);
    EXPECT_EQ(OnDisk("GameLaunchCount"), "<none>");
  }
  EXPECT_EQ(OnDisk("GameLaunchCount"), "7");
}

TEST_F(PrefsFacade, ANewRuntimeCommitsItsFramesToo) {
  UseFile();
  { Runtime first; Prefs::SetInt("a", 1); }
  // The first runtime is gone by now; the value 2 can reach the file only if this one commits at
  // the end of its own frame.
  Runtime second;
  Prefs::SetInt("a", 2);
  second.Step(1.0f / 60.0f);
  EXPECT_EQ(OnDisk("a"), "2");
}

TEST_F(PrefsFacade, ChoosingAnotherStoreCommitsTheOldOne) {
  UseFile();
  Prefs::SetString("DateInstalled", "2024-03-01 10:00:00");
  Prefs::Use(std::make_unique<MemoryKeyValueStore>());
  EXPECT_EQ(OnDisk("DateInstalled"), "2024-03-01 10:00:00");
  // The new store starts empty: switching saves the old values to their file but does not carry
  // them over.
  EXPECT_EQ(Prefs::GetString("DateInstalled", "UnSet"), "UnSet");
}

}  // namespace
