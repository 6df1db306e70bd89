#pragma once
// The settings store on disk: one SQLite file (normally "prefs.sqlite3" in the data folder)
// with the single table
//   prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), value NOT NULL)
//
// - The table is read once, at open, into memory; reads are answered from there, so they cost
//   no file access and no allocation. This process is the file's only writer.
// - Writes change that copy at once and wait (see PendingWrites) until Commit(), which writes
//   them in one transaction. The engine commits at the end of every frame and on exit, so a
//   crash loses at most the writes of the frame it happened in; WAL mode keeps the file whole.
// - Only a file SQLite reports as corrupt or not a database (or one holding some other prefs
//   table) is renamed aside (see FileSetAside.h), with a warning, and a fresh store started.
// - A fault of the environment (a read-only file or folder, a full disk, a lock held by another
//   process, a folder in the file's place) never touches the file: the values that could be read
//   are played on, and writes are kept and tried again (a commit that fails is retried by the
//   next; a file that could only be read is reopened for writing at most once a retry interval).
//   Only when an existing file cannot be read at all does the run stay in memory without ever
//   writing to it, so a save it never saw is not overwritten.
// - The commit on exit waits up to kExitWait for a lock and logs an error when it gives up.
// - Keys and values are bound as statement parameters; statements are prepared once.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/storage/PendingWrites.h"
#include "engine/storage/SqliteStatement.h"

namespace engine {

class SqliteKeyValueStore final : public KeyValueStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";
  // The table, exactly as it is created; an existing file must hold the same.
  static constexpr const char* kTableSql =
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind "
      "IN ('int','float','string')), value NOT NULL)";

  // Opens or creates `file`.
  explicit SqliteKeyValueStore(std::filesystem::path file);
  // Opens or creates prefs.sqlite3 in `folder` (made when missing).
  static std::unique_ptr<SqliteKeyValueStore> OpenInFolder(const std::filesystem::path& folder);
  // Commits what is pending.
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) override;
  float GetFloat(std::string_view key, float defaultValue) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool Commit() override;

  const std::filesystem::path& path() const { return path_; }
  // Where an unusable file found at open was moved; empty when there was none.
  const std::filesystem::path& setAsidePath() const { return setAsidePath_; }
  // False when the file could not be used at all and this run's writes stay in memory.
  bool persistent() const { return persistent_; }
  // True while the file is open for writing; false while it could only be read (or not be
  // made yet) and commits are retried.
  bool writable() const { return db_ != nullptr && !readOnly_; }
  // How long a store that could not write waits between attempts to reopen the file.
  void SetRetryInterval(std::chrono::milliseconds interval) { retryInterval_ = interval; }

  static constexpr std::chrono::milliseconds kExitWait{2000};

 private:
  enum class OpenResult { Ok, Corrupt, Environment };

  // Opens `path_` for writing, or with `readOnly` only to read its rows.
  OpenResult TryOpen(bool readOnly, std::string& reason);
  // Reads what an unwritable file holds, touching nothing; false when even that fails.
  bool ReadValuesOnly(std::string& reason);
  // Tries to open the file for writing again after an environment fault, keeping this run's view.
  bool Reattach();
  bool PrepareStatements();
  // Reads every row into values_; rows of a shape we never write are left out, with a warning.
  int LoadRows();
  void Close();
  // Runs `statement` once, expecting no rows.
  bool Exec(SqliteStatement& statement);
  bool WriteEntry(const PendingWrites::Entry& entry);

  std::filesystem::path path_;
  std::filesystem::path setAsidePath_;
  sqlite3* db_ = nullptr;
  bool persistent_ = true;
  bool readOnly_ = false;    // db_ is a read-only connection (only while reading at open)
  bool commitFailing_ = false;
  std::chrono::milliseconds retryInterval_{1000};
  std::chrono::steady_clock::time_point nextRetry_{};

  MemoryKeyValueStore values_;  // the table as this run sees it, pending writes included
  PendingWrites pending_;
  SqliteStatement updateValue_, upsert_, delete_, deleteAll_, begin_, commit_, rollback_;
};

}  // namespace engine
