// The behaviour every store shares, run on the memory store and on the file store with the
// writes read back from the same frame, after a commit and after reopening the file.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// How far the writes have travelled when a test reads them back; Settle turns the value into the
// matching action.
enum class Backing { Memory, FileSameFrame, FileCommitted, FileReopened };

class StoreContract : public ::testing::TestWithParam<Backing> {
 protected:
  void SetUp() override { Open(); }

  // Also called by Settle to open the same folder again, so the file backings must find there what
  // the previous store saved.
  void Open() {
    if (GetParam() == Backing::Memory)
      store_ = std::make_unique<MemoryKeyValueStore>();
    else
      store_ = SqliteKeyValueStore::OpenInFolder(folder_.path());
  }
  KeyValueStore& store() { return *store_; }
  // Ends a frame: nothing for the memory store and for reads within the frame.
  void Settle() {
    switch (GetParam()) {
      case Backing::Memory:
      case Backing::FileSameFrame: break;
      case Backing::FileCommitted: ASSERT_TRUE(store_->Commit()); break;
      case Backing::FileReopened:
        // The old store has to go before Open makes the next one. No commit is called here, so
        // this case relies on the destructor to save what is pending; a plain reassignment would
        // build the new store first, while those writes were still unsaved.
        store_.reset();
        Open();
        break;
    }
  }

  tiptoe_test::TempFolder folder_;
  // Declared after folder_, so it is destroyed first and the file is closed before its folder
  // goes.
  std::unique_ptr<KeyValueStore> store_;
};

// Keys that would break or alter a statement if they were pasted into SQL text, along with an
// empty key, non-ASCII letters and a line break.
const std::string kAwkwardKeys[] = {"", "plain", "with space", "it's \"quoted\"", "x'); DROP TABLE prefs; --",
                                    "ключ", "k\n2"};

TEST_P(StoreContract, ValuesOfEachKindReadBackExactly) {
  const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
  // Values that a detour through decimal text or a narrower range could spoil: the sign of zero,
  // the smallest subnormal, the infinities. 16777217 has no float of its own and is already
  // 16777216 in the array, so that is what must come back.
  const float floats[] = {0.1f, -0.0f, FLT_MAX, -FLT_MIN, FLT_TRUE_MIN, INFINITY, -INFINITY, 16777217.0f};
  // The explicit length of 10 keeps the zero byte and the text after it; built from the bare
  // literal, the string would end at "nul".
  const std::string strings[] = {"", "UnSet", "2024-03-01 10:00:00", std::string("nul\0inside", 10),
                                 "'; DELETE FROM prefs; --", "日本語 ü", std::string(20000, 'x')};
  for (size_t i = 0; i < std::size(ints); ++i) store().SetInt("int" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) store().SetFloat("float" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < std::size(strings); ++i) store().SetString("string" + std::to_string(i), strings[i]);
  // The offset gives values 100 to 106, so none can be mistaken for the default of 0 used when
  // reading back.
  for (size_t i = 0; i < std::size(kAwkwardKeys); ++i) store().SetInt(kAwkwardKeys[i], static_cast<int>(i) + 100);
  Settle();

  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store().GetInt("int" + std::to_string(i), 7), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) {
    const float read = store().GetFloat("float" + std::to_string(i), 7);
    EXPECT_EQ(read, floats[i]) << i;
    // -0.0f == 0.0f holds, so the comparison above would miss a lost sign.
    EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
  }
  for (size_t i = 0; i < std::size(strings); ++i)
    EXPECT_EQ(store().GetString("string" + std::to_string(i), "default"), strings[i]) << i;
  for (size_t i = 0; i < std::size(kAwkwardKeys); ++i)
    EXPECT_EQ(store().GetInt(kAwkwardKeys[i], 0), static_cast<int>(i) + 100) << kAwkwardKeys[i];
}

TEST_P(StoreContract, MissingKeysYieldTheDefaultAndAreNotCreatedByReading) {
  EXPECT_EQ(store().GetInt("missing", 42), 42);
  EXPECT_EQ(store().GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store().GetString("missing", "UnSet"), "UnSet");
  Settle();
  EXPECT_FALSE(store().HasKey("missing"));
}

// The values 1, 1.0f and "1" would convert into each other easily, which makes a silent conversion
// visible: each read has to return its own default instead.
TEST_P(StoreContract, ReadingAKeyAsAnotherKindYieldsTheDefault) {
  store().SetInt("i", 1);
  store().SetFloat("f", 1.0f);
  store().SetString("s", "1");
  Settle();
  EXPECT_EQ(store().GetFloat("i", -3.0f), -3.0f);
  EXPECT_EQ(store().GetString("i", "d"), "d");
  EXPECT_EQ(store().GetInt("f", -3), -3);
  EXPECT_EQ(store().GetString("f", "d"), "d");
  EXPECT_EQ(store().GetInt("s", -3), -3);
  EXPECT_EQ(store().GetFloat("s", -3.0f), -3.0f);
  EXPECT_TRUE(store().HasKey("i") && store().HasKey("f") && store().HasKey("s"));
}

TEST_P(StoreContract, AWriteOfAnotherKindReplacesTheValueAndItsKind) {
  store().SetInt("k", 5);
  // Settling between the two writes makes the file backings that save here replace a stored value;
  // the later float and int pair is replaced within one frame.
  Settle();
  store().SetString("k", "five");
  Settle();
  EXPECT_EQ(store().GetString("k", ""), "five");
  EXPECT_EQ(store().GetInt("k", -1), -1);
  store().SetFloat("k", 5.5f);
  store().SetInt("k", 6);  // the last write of a frame wins
  Settle();
  EXPECT_EQ(store().GetInt("k", -1), 6);
  EXPECT_EQ(store().GetFloat("k", -1.0f), -1.0f);
}

TEST_P(StoreContract, DeleteKeyRemovesOnlyThatKey) {
  store().SetInt("a", 1);
  store().SetInt("b", 2);
  Settle();
  store().DeleteKey("a");
  // Deleting a key that does not exist must neither fail nor disturb the others.
  store().DeleteKey("never-written");
  Settle();
  EXPECT_FALSE(store().HasKey("a"));
  EXPECT_EQ(store().GetInt("a", -1), -1);
  EXPECT_EQ(store().GetInt("b", -1), 2);
  store().SetInt("a", 3);  // written again after its deletion
  Settle();
  EXPECT_EQ(store().GetInt("a", -1), 3);
}

// "old" has been settled and "same-frame" is still pending when DeleteAll runs, so both kinds of
// write must vanish, while "new" must survive even though it belongs to the same frame.
TEST_P(StoreContract, DeleteAllRemovesEverythingWrittenBeforeItButNothingAfter) {
  store().SetInt("old", 1);
  Settle();
  store().SetString("same-frame", "x");
  store().DeleteAll();
  store().SetFloat("new", 2.0f);
  Settle();
  EXPECT_FALSE(store().HasKey("old"));
  EXPECT_FALSE(store().HasKey("same-frame"));
  EXPECT_EQ(store().GetInt("old", -1), -1);
  EXPECT_EQ(store().GetFloat("new", -1.0f), 2.0f);
}

// Covers a key that already has a value, which stays 1.5, and a key without one, which must not
// come into being.
TEST_P(StoreContract, NaNIsRefusedAndTheKeyKeepsItsValue) {
  store().SetFloat("f", 1.5f);
  store().SetInt("other", 9);
  Settle();
  store().SetFloat("f", NAN);
  store().SetFloat("fresh", NAN);
  store().SetInt("other", 10);  // the rest of the frame still saves
  Settle();
  EXPECT_EQ(store().GetFloat("f", 0), 1.5f);
  EXPECT_FALSE(store().HasKey("fresh"));
  EXPECT_EQ(store().GetInt("other", 0), 10);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract,
                         ::testing::Values(Backing::Memory, Backing::FileSameFrame, Backing::FileCommitted,
                                           Backing::FileReopened),
                         [](const auto& info) {
                           switch (info.param) {
                             case Backing::Memory: return "Memory";
                             case Backing::FileSameFrame: return "FileSameFrame";
                             case Backing::FileCommitted: return "FileCommitted";
                             case Backing::FileReopened: return "FileReopened";
                           }
                           // Reached by none of the four values, but the function needs a return
                           // on every path because an enum can hold others.
                           return "Unknown";
                         });

}  // namespace
