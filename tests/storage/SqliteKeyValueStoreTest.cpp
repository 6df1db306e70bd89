/*
 * Drives a key-value store kept in a SQLite file and checks the result from two sides: through the
 * store's own getters and through a second connection that shows what has reached the disk. Tests
 * write, then commit or close the store, and look again with the raw connection or a reopened
 * store. The parameterised part damages a file in several ways, opens a store on it and compares
 * the copy set aside byte for byte with what was there. Block scopes carry meaning here: they
 * close one connection before the file is read, damaged or opened again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/storage/SqliteKeyValueStore.h"
#include "RawDatabase.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using tiptoe_test::RawDatabase;
using tiptoe_test::TempFolder;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // Truncating drops the old content, and the stream's destructor flushes and closes, so the bytes
  // are in the file when the function returns.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class SqliteStore : public ::testing::Test {
 protected:
  // Must match the name OpenInFolder picks. RawDatabase creates a missing file, so a different
  // name would give an empty database, not an open error.
  fs::path File() const { return folder.path() / "prefs.sqlite3"; }
  TempFolder folder;
};

TEST_F(SqliteStore, TheFileHoldsExactlyThePrefsTableInWalModeWithTypedValues) {
  {
    auto store = SqliteKeyValueStore::OpenInFolder(folder.path());
    store->SetInt("i", 3);
    store->SetFloat("f", 0.5f);
    // The quote would end an SQL literal if the value were pasted into a statement; reading it
    // back whole below shows it was stored as data.
    store->SetString("s", "x'); DROP TABLE prefs; --");
    ASSERT_TRUE(store->Commit());
    RawDatabase raw(File());
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  }
  RawDatabase raw(File());
  ASSERT_TRUE(raw.ok());
  // The index behind the primary key also has a row in sqlite_master, but its sql is null and
  // group_concat skips nulls. The text therefore matches only if the one CREATE TABLE is all there
  // is.
  EXPECT_EQ(raw.Text("SELECT group_concat(sql, ';') FROM sqlite_master"),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN "
            "('int','float','string')), value NOT NULL)");
  // The value column has no declared type, so SQLite keeps what was bound and typeof reveals it:
  // 0.5 stays real, 3 stays integer.
  EXPECT_EQ(raw.Text("SELECT group_concat(key || ':' || kind || ':' || typeof(value), ',') FROM "
                     "(SELECT * FROM prefs ORDER BY key)"),
            "f:float:real,i:int:integer,s:string:text");
  EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 's'"), "x'); DROP TABLE prefs; --");
}

TEST_F(SqliteStore, WritesReachTheFileOnlyWhenCommitted) {
  auto store = SqliteKeyValueStore::OpenInFolder(folder.path());
  RawDatabase raw(File());
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  // The store answers from its pending writes while the other connection still counts no rows.
  EXPECT_EQ(store->GetInt("a", 0), 1);
  EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "0");
  ASSERT_TRUE(store->Commit());
  EXPECT_EQ(raw.Text("SELECT sum(value) FROM prefs"), "3");
  // Deleting is pending work too: both rows stay on disk until the next commit.
  store->DeleteAll();
  EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "2");
  ASSERT_TRUE(store->Commit());
  EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "0");
}

TEST_F(SqliteStore, ClosingTheStoreCommitsWhatIsPending) {
  // The temporary store is destroyed at the end of this statement, before the next one opens the
  // file, so only its destructor can have committed the value.
  SqliteKeyValueStore(File()).SetString("DateInstalled", "2024-03-01 10:00:00");
  SqliteKeyValueStore reopened(File());
  EXPECT_EQ(reopened.GetString("DateInstalled", "UnSet"), "2024-03-01 10:00:00");
}

TEST_F(SqliteStore, ACommitThatCannotGetTheFileKeepsTheWritesAndSucceedsLater) {
  auto store = SqliteKeyValueStore::OpenInFolder(folder.path());
  RawDatabase other(File());
  // A plain BEGIN would take no lock until its first statement, and the store's commit would then
  // succeed.
  ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // another process holds the write lock
  store->SetInt("a", 1);
  EXPECT_FALSE(store->Commit());
  EXPECT_EQ(store->GetInt("a", 0), 1);
  // Joins the write of "a" kept from the failed commit, so the one commit below has to deliver
  // both.
  store->SetInt("b", 2);
  ASSERT_TRUE(other.Exec("COMMIT"));
  EXPECT_TRUE(store->Commit());
  EXPECT_EQ(other.Text("SELECT group_concat(key || '=' || value) FROM (SELECT * FROM prefs ORDER BY key)"),
            "a=1,b=2");
}

TEST_F(SqliteStore, RowsEditedByHandIntoAnotherShapeReadAsMissingUntilWritten) {
  { SqliteKeyValueStore create(File()); }
  {
    RawDatabase raw(File());
    // Each row satisfies the table's constraints, yet its value does not have the type the store
    // writes for that kind. 4294967296 is 2^32: cut down to 32 bits it would read as 0, so getting
    // -1 back proves it was refused, not truncated.
    ASSERT_TRUE(raw.Exec("INSERT INTO prefs VALUES('wide', 'int', 4294967296), ('text-int', 'int', 'abc'), "
                         "('int-string', 'string', 5), ('blob', 'string', x'00ff'), ('int-float', 'float', 2)"));
  }
  SqliteKeyValueStore store(File());
  EXPECT_EQ(store.GetInt("wide", -1), -1);
  EXPECT_EQ(store.GetInt("text-int", -1), -1);
  EXPECT_EQ(store.GetString("int-string", "d"), "d");
  EXPECT_EQ(store.GetString("blob", "d"), "d");
  EXPECT_EQ(store.GetFloat("int-float", -1.0f), 2.0f);  // a whole number is still a number
  EXPECT_FALSE(store.HasKey("wide"));
  store.SetInt("wide", 5);
  ASSERT_TRUE(store.Commit());
  EXPECT_EQ(SqliteKeyValueStore(File()).GetInt("wide", -1), 5);
}

// Ways a file can be unusable; each is moved aside untouched and a fresh store takes its place.
struct BrokenFile {
  // Becomes the suffix of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*make)(const fs::path& file);
};

const BrokenFile kBrokenFiles[] = {
    {"Garbage", [](const fs::path& f) { WriteBytes(f, std::string(5000, 'z')); }},
    {"DamagedPage",
     [](const fs::path& f) {
       {
         // The block closes the store before the bytes are read. Closing commits the 400 rows, and
         // the last connection to leave a WAL database folds the log into the main file.
         SqliteKeyValueStore store(f);
         for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
       }
       std::string bytes = ReadBytes(f);
       ASSERT_GT(bytes.size(), 8192u);
       // Overwrites the second 4096 bytes only. The header at the start of the file survives, so
       // the file still looks like a database and the damage lies in its content.
       for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(i * 7);
       WriteBytes(f, bytes);
     }},
    {"TruncatedDatabase",
     [](const fs::path& f) {
       {
         SqliteKeyValueStore store(f);
         for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
       }
       fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"OtherPrefsTable",
     [](const fs::path& f) {
       // A healthy database whose prefs table has other columns. It is built under another name
       // and copied, so the path under test receives just the finished file.
       RawDatabase raw(f.parent_path() / "seed.sqlite3");
       ASSERT_TRUE(raw.Exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', 1)"));
       fs::copy_file(f.parent_path() / "seed.sqlite3", f);
     }},
};

class BrokenStoreFile : public ::testing::TestWithParam<BrokenFile> {
 protected:
  TempFolder folder;
};

TEST_P(BrokenStoreFile, IsMovedAsideUntouchedAndAFreshStoreStarts) {
  const fs::path file = folder.path() / "prefs.sqlite3";
  GetParam().make(file);
  // A failed ASSERT inside the maker returns from the lambda alone; without this check the test
  // would go on with a half-made file.
  if (HasFatalFailure()) return;
  const bool wasDirectory = fs::is_directory(file);
  // Has to be read before the store opens, because opening moves the file away.
  const std::string before = wasDirectory ? "" : ReadBytes(file);

  {
    SqliteKeyValueStore store(file);
    EXPECT_TRUE(store.persistent());
    ASSERT_FALSE(store.setAsidePath().empty());
    EXPECT_EQ(store.setAsidePath().parent_path(), folder.path());
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(store.setAsidePath().filename().string().rfind("prefs.sqlite3.corrupt-", 0), 0u);
    if (wasDirectory)
      EXPECT_EQ(ReadBytes(store.setAsidePath() / "inside.txt"), "kept");
    else
      EXPECT_TRUE(ReadBytes(store.setAsidePath()) == before) << "the file set aside differs from the original";
    // Both 400-row makers wrote "key1", so finding it would mean old rows had leaked into the
    // fresh store.
    EXPECT_FALSE(store.HasKey("key1"));
    EXPECT_EQ(store.GetInt("GameLaunchCount", 0), 0);
    store.SetInt("GameLaunchCount", 1);
  }
  SqliteKeyValueStore reopened(file);
  EXPECT_TRUE(reopened.setAsidePath().empty());
  EXPECT_EQ(reopened.GetInt("GameLaunchCount", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenStoreFile, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStore, ASecondBrokenFileDoesNotOverwriteTheFirstOneSetAside) {
  WriteBytes(File(), "first");
  fs::path first = SqliteKeyValueStore(File()).setAsidePath();
  // Clears away the fresh database that the first store left at this path, so that the second bad
  // file starts from nothing.
  fs::remove(File());
  WriteBytes(File(), "second");
  fs::path second = SqliteKeyValueStore(File()).setAsidePath();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  // The two opens can fall within the same second, so the names must differ even then.
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadBytes(first), "first");
  EXPECT_EQ(ReadBytes(second), "second");
}

TEST_F(SqliteStore, AFileThatCannotBeCreatedLeavesAWorkingStoreInMemory) {
  SqliteKeyValueStore store(folder.path() / "no-such-folder" / "prefs.sqlite3");
  EXPECT_FALSE(store.persistent());
  store.SetInt("a", 4);
  // Commit reports success in memory as well; persistent() is what tells whether the values will
  // outlive the store.
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(store.GetInt("a", 0), 4);
  EXPECT_FALSE(fs::exists(folder.path() / "no-such-folder"));
}

}  // namespace
