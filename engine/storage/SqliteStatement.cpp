/*
 * Holds one prepared SQLite statement from preparation through binding to finalizing, with a null
 * handle standing for a failed prepare or a moved-from object. Values are bound inside a Run
 * scope, whose end readies the statement for its next use.
 */
#include "engine/storage/SqliteStatement.h"

#include <utility>

namespace engine {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    // The old statement goes first, since overwriting the handle would leak it; the self-check
    // keeps this from finalizing the one being moved.
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

void SqliteStatement::BindText(int index, std::string_view text) {
  // A null pointer would bind SQL NULL: an empty key or value must stay an empty text.
  const char* bytes = text.data() ? text.data() : "";
  sqlite3_bind_text(statement_, index, bytes, static_cast<int>(text.size()), SQLITE_STATIC);
}
void SqliteStatement::BindInt(int index, int value) { sqlite3_bind_int(statement_, index, value); }
void SqliteStatement::BindDouble(int index, double value) { sqlite3_bind_double(statement_, index, value); }

SqliteStatement::Run::~Run() {
  sqlite3_reset(statement_);
  // A reset keeps bindings, so this drops the pointers into the caller's text.
  sqlite3_clear_bindings(statement_);
}

}  // namespace engine
