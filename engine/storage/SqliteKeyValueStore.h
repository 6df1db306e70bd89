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
// - A file that is corrupt, unreadable or holds some other table is renamed aside (see
//   FileSetAside.h) with a warning and a fresh store is started in its place. When even that
//   fails the store keeps working in memory for this run and says so in the log.
// - Keys and values are bound as statement parameters; statements are prepared once.
#include <sqlite3.h>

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

 private:
  enum class OpenResult { Ok, Unusable, Busy };

  OpenResult TryOpen(const char* location, std::string& reason);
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
  bool commitFailing_ = false;

  MemoryKeyValueStore values_;  // the table as this run sees it, pending writes included
  PendingWrites pending_;
  SqliteStatement updateValue_, upsert_, delete_, deleteAll_, begin_, commit_, rollback_;
};

}  // namespace engine
