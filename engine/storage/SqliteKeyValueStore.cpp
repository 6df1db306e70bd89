#include "engine/storage/SqliteKeyValueStore.h"

#include <climits>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/FileSetAside.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::String: return "string";
  }
  return "int";
}

bool KindFromName(const unsigned char* text, ValueKind& kind) {
  if (!text) return false;
  const char* name = reinterpret_cast<const char*>(text);
  if (std::strcmp(name, "int") == 0) kind = ValueKind::Int;
  else if (std::strcmp(name, "float") == 0) kind = ValueKind::Float;
  else if (std::strcmp(name, "string") == 0) kind = ValueKind::String;
  else return false;
  return true;
}

// Runs a fixed statement of our own (no outside input) and returns its first text column.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  out.clear();
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      if (const unsigned char* text = sqlite3_column_text(statement, 0)) out = reinterpret_cast<const char*>(text);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return rc;
}

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Whether the file has a prefs table, and whether it is ours to the letter.
int ReadPrefsSchema(sqlite3* db, bool& hasTable, bool& matches) {
  hasTable = matches = false;
  sqlite3_stmt* schema = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, sql FROM sqlite_master WHERE name = 'prefs'", -1, &schema, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(schema);
    if (rc == SQLITE_ROW) {
      hasTable = true;
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(schema, 0));
      const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(schema, 1));
      matches = type && sql && std::strcmp(type, "table") == 0 &&
                std::strcmp(sql, SqliteKeyValueStore::kTableSql) == 0;
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(schema);
  return rc;
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(fs::path file) : path_(std::move(file)) {
  std::string reason;
  OpenResult result = TryOpen(false, reason);
  if (result == OpenResult::Corrupt) {
    Close();
    setAsidePath_ = SetFileAside(path_);
    if (!setAsidePath_.empty()) {
      Log::Warning("prefs: {} could not be used ({}); moved it to {} and started a fresh store", path_.string(),
                   reason, setAsidePath_.string());
      result = TryOpen(false, reason);
    }
  }
  if (result == OpenResult::Ok) return;
  Close();
  // Something around the file is wrong, not the file: leave it exactly as it is.
  std::error_code ec;
  const auto type = fs::symlink_status(path_, ec).type();
  std::string readReason;
  if (type == fs::file_type::regular && ReadValuesOnly(readReason)) {
    Log::Warning("prefs: {} cannot be written ({}); playing on its saved values, saving is tried again", path_.string(),
                 reason);
  } else if (type == fs::file_type::not_found && fs::is_directory(path_.parent_path(), ec)) {
    Log::Warning("prefs: {} cannot be made ({}); settings stay in memory until it can", path_.string(), reason);
  } else {
    // A file we could not read may hold progress: this run never writes over it.
    Log::Error("prefs: {} could not be opened ({}); this run's settings are kept in memory only", path_.string(),
               readReason.empty() ? reason : readReason);
    persistent_ = false;
  }
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenInFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) Log::Error("prefs: could not make the data folder {}: {}", folder.string(), ec.message());
  return std::make_unique<SqliteKeyValueStore>(folder / kFileName);
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
  // The last chance to save: worth waiting longer for a file another process holds.
  if (!pending_.empty() && persistent_) {
    if (!db_) Reattach();
    if (db_) sqlite3_busy_timeout(db_, int(kExitWait.count()));
    if (!Commit())
      Log::Error("prefs: gave up saving {} writes to {} at exit after waiting {} ms ({}); they are lost",
                 pending_.entries().size() + (pending_.deletesAll() ? 1 : 0), path_.string(), kExitWait.count(),
                 db_ ? sqlite3_errmsg(db_) : "the file cannot be opened for writing");
  }
  Close();
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::TryOpen(bool readOnly, std::string& reason) {
  readOnly_ = readOnly;
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  // Only SQLite's own verdict on the contents makes a file corrupt; everything else is the
  // environment (permissions, space, locks, a folder in the way).
  auto fail = [&](int code, std::string why) {
    reason = std::move(why);
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenResult::Corrupt : OpenResult::Environment;
  };
  if (rc != SQLITE_OK) return fail(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db_, 1);
  // Another process (a tool) may hold the file for a moment; never wait long inside a frame.
  sqlite3_busy_timeout(db_, 250);
  if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

  std::string text;
  // Check before changing anything, so a file that is set aside is exactly as it was found.
  // The first statement reads the header: a file that is no database fails here.
  rc = QueryText(db_, "PRAGMA quick_check", text);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  if (text != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + text.substr(0, text.find('\n')));

  bool hasTable = false, tableMatches = false;
  rc = ReadPrefsSchema(db_, hasTable, tableMatches);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  if (hasTable && !tableMatches) return fail(SQLITE_CORRUPT, "it holds a different prefs table");
  if (readOnly) {
    if (!hasTable) {
      values_.DeleteAll();
      return OpenResult::Ok;
    }
    rc = LoadRows();
    return rc == SQLITE_OK ? OpenResult::Ok : fail(rc, sqlite3_errmsg(db_));
  }

  rc = QueryText(db_, "PRAGMA journal_mode=WAL", text);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  if (text != "wal")
    Log::Warning("prefs: {} could not switch to WAL (journal mode {}); commits stay atomic but slower", path_.string(), text);
  // WAL with NORMAL sync: a crash of the program never loses a commit; power loss may lose
  // the last few, never the file.
  rc = QueryText(db_, "PRAGMA synchronous=NORMAL", text);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  if (!hasTable) {
    rc = sqlite3_exec(db_, kTableSql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  }
  if (!PrepareStatements()) return fail(sqlite3_errcode(db_), sqlite3_errmsg(db_));
  rc = LoadRows();
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db_));
  return OpenResult::Ok;
}

bool SqliteKeyValueStore::ReadValuesOnly(std::string& reason) {
  OpenResult result = TryOpen(true, reason);
  Close();
  if (result == OpenResult::Ok) return true;
  // A read-only folder may not let SQLite make the journal's shared-memory file; a file opened as
  // immutable is read without it (and without locks), which is all a reader needs here.
  const std::string uri = "file:" + path_.string() + "?immutable=1";
  int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  bool ok = false;
  if (rc == SQLITE_OK) {
    bool hasTable = false, matches = false;
    rc = ReadPrefsSchema(db_, hasTable, matches);
    ok = rc == SQLITE_OK && hasTable && matches && LoadRows() == SQLITE_OK;
    if (!ok) reason = sqlite3_errmsg(db_);
  }
  Close();
  return ok;
}

bool SqliteKeyValueStore::Reattach() {
  const auto now = std::chrono::steady_clock::now();
  if (now < nextRetry_) return false;
  nextRetry_ = now + retryInterval_;
  // SQLite gives the journal files the database's permissions when it makes them: made while
  // the file was read-only, they stay read-only after it is writable again and every write
  // fails. Give them the database's permissions back (they are ours: only we write here).
  std::error_code ec;
  const auto mode = fs::status(path_, ec).permissions();
  if (!ec)
    for (const char* suffix : {"-wal", "-shm"}) {
      const fs::path companion = path_.string() + suffix;
      std::error_code companionEc;
      if (fs::exists(companion, companionEc) && fs::status(companion, companionEc).permissions() != mode)
        fs::permissions(companion, mode, companionEc);
    }
  // Reopening reloads the rows; this run's view is what it read then plus its own writes since.
  MemoryKeyValueStore view = values_;
  std::string reason;
  if (TryOpen(false, reason) != OpenResult::Ok) {
    Close();
    values_ = std::move(view);
    return false;
  }
  values_ = std::move(view);
  Log::Info("prefs: {} can be written again", path_.string());
  return true;
}

int SqliteKeyValueStore::LoadRows() {
  values_.DeleteAll();
  SqliteStatement all(db_, "SELECT key, kind, value FROM prefs");
  if (!all.ok()) return sqlite3_errcode(db_);
  sqlite3_stmt* row = all.get();
  int rc;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    const std::string_view key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    ValueKind kind;
    const int type = sqlite3_column_type(row, 2);
    bool readable = KindFromName(sqlite3_column_text(row, 1), kind);
    if (readable && kind == ValueKind::Int) {
      // Only 32-bit integers are ever written; anything wider was put there by hand.
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      readable = type == SQLITE_INTEGER && value >= INT_MIN && value <= INT_MAX;
      if (readable) values_.SetInt(key, static_cast<int>(value));
    } else if (readable && kind == ValueKind::Float) {
      readable = type == SQLITE_FLOAT || type == SQLITE_INTEGER;
      if (readable) values_.SetFloat(key, static_cast<float>(sqlite3_column_double(row, 2)));
    } else if (readable) {
      readable = type == SQLITE_TEXT;
      if (readable) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        values_.SetString(key, std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(row, 2))));
      }
    }
    if (!readable) {
      Log::Warning("prefs: \"{}\" in {} does not hold a value of its kind; it reads as missing until written",
                   key, path_.string());
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqliteKeyValueStore::PrepareStatements() {
  // The usual write: same key, same kind. It leaves `kind` alone, so the CHECK on it is not
  // evaluated (that costs SQLite a temporary table per row).
  updateValue_ = SqliteStatement(db_, "UPDATE prefs SET value = ?3 WHERE key = ?1 AND kind = ?2");
  upsert_ = SqliteStatement(db_,
                            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  delete_ = SqliteStatement(db_, "DELETE FROM prefs WHERE key = ?1");
  deleteAll_ = SqliteStatement(db_, "DELETE FROM prefs");
  // IMMEDIATE takes the write lock up front, so a busy file fails at BEGIN, not halfway.
  begin_ = SqliteStatement(db_, "BEGIN IMMEDIATE");
  commit_ = SqliteStatement(db_, "COMMIT");
  rollback_ = SqliteStatement(db_, "ROLLBACK");
  return updateValue_.ok() && upsert_.ok() && delete_.ok() && deleteAll_.ok() && begin_.ok() && commit_.ok() &&
         rollback_.ok();
}

void SqliteKeyValueStore::Close() {
  // Statements first: a connection with live statements does not close.
  updateValue_ = {};
  upsert_ = {};
  delete_ = {};
  deleteAll_ = {};
  begin_ = {};
  commit_ = {};
  rollback_ = {};
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteKeyValueStore::Exec(SqliteStatement& statement) {
  if (!statement.ok()) return false;
  SqliteStatement::Run run(statement);
  const int rc = sqlite3_step(statement.get());
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

int SqliteKeyValueStore::GetInt(std::string_view key, int defaultValue) { return values_.GetInt(key, defaultValue); }
float SqliteKeyValueStore::GetFloat(std::string_view key, float defaultValue) {
  return values_.GetFloat(key, defaultValue);
}
std::string SqliteKeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
  return values_.GetString(key, defaultValue);
}
bool SqliteKeyValueStore::HasKey(std::string_view key) { return values_.HasKey(key); }

void SqliteKeyValueStore::SetInt(std::string_view key, int value) {
  values_.SetInt(key, value);
  pending_.SetInt(key, value);
}

void SqliteKeyValueStore::SetFloat(std::string_view key, float value) {
  if (!AcceptsFloat(key, value)) return;
  values_.SetFloat(key, value);
  pending_.SetFloat(key, value);
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
  values_.SetString(key, value);
  pending_.SetString(key, value);
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
  values_.DeleteKey(key);
  pending_.Delete(key);
}

void SqliteKeyValueStore::DeleteAll() {
  values_.DeleteAll();
  pending_.DeleteAll();
}

namespace {
void BindValue(SqliteStatement& statement, int index, const PendingWrites::Entry& entry) {
  switch (entry.kind) {
    case ValueKind::Int: statement.BindInt(index, entry.intValue); break;
    case ValueKind::Float: statement.BindDouble(index, entry.floatValue); break;
    case ValueKind::String: statement.BindText(index, entry.stringValue); break;
  }
}
}  // namespace

bool SqliteKeyValueStore::WriteEntry(const PendingWrites::Entry& entry) {
  if (entry.op == PendingWrites::Op::Delete) {
    SqliteStatement::Run run(delete_);
    delete_.BindText(1, entry.key);
    return sqlite3_step(delete_.get()) == SQLITE_DONE;
  }
  {
    SqliteStatement::Run run(updateValue_);
    updateValue_.BindText(1, entry.key);
    updateValue_.BindText(2, KindName(entry.kind));
    BindValue(updateValue_, 3, entry);
    if (sqlite3_step(updateValue_.get()) != SQLITE_DONE) return false;
    if (sqlite3_changes(db_) > 0) return true;
  }
  // A new key, or one that changes its kind.
  SqliteStatement::Run run(upsert_);
  upsert_.BindText(1, entry.key);
  upsert_.BindText(2, KindName(entry.kind));
  BindValue(upsert_, 3, entry);
  return sqlite3_step(upsert_.get()) == SQLITE_DONE;
}

bool SqliteKeyValueStore::Commit() {
  if (pending_.empty()) return true;
  if (!persistent_) {
    pending_.Clear();  // kept in memory only, as the log said at open
    return true;
  }
  if (!db_ && !Reattach()) return false;
  bool ok = Exec(begin_);
  if (ok && pending_.deletesAll()) ok = Exec(deleteAll_);
  for (const PendingWrites::Entry& entry : pending_.entries()) {
    if (!ok) break;
    ok = WriteEntry(entry);
  }
  if (ok) ok = Exec(commit_);
  if (!ok) {
    // Keep the writes: readers still see them and the next commit tries again.
    const std::string why = std::string(sqlite3_errmsg(db_)) + ", code " + std::to_string(sqlite3_extended_errcode(db_));
    if (!sqlite3_get_autocommit(db_)) Exec(rollback_);
    if (!commitFailing_) Log::Warning("prefs: saving to {} failed ({}); will retry", path_.string(), why);
    commitFailing_ = true;
    return false;
  }
  if (commitFailing_) Log::Info("prefs: saving to {} works again", path_.string());
  commitFailing_ = false;
  pending_.Clear();
  return true;
}

}  // namespace engine
