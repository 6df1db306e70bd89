#pragma once
// A statement prepared once and run many times. Keys and values are always bound as
// parameters, never pasted into the SQL text.
#include <sqlite3.h>

#include <string_view>

namespace engine {

class SqliteStatement {
 public:
  SqliteStatement() = default;
  // Prepares `sql` on `db`; ok() says whether that worked (the reason is in sqlite3_errmsg).
  SqliteStatement(sqlite3* db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool ok() const { return statement_ != nullptr; }
  sqlite3_stmt* get() const { return statement_; }

  // Text parameters point at the caller's bytes until the statement is reset, which the
  // Run scope does; no copy is made.
  void BindText(int index, std::string_view text);
  void BindInt(int index, int value);
  void BindDouble(int index, double value);

  // Resets the statement and its bindings when the scope ends, so a statement is never left
  // half-run holding a read lock.
  class Run {
   public:
    explicit Run(SqliteStatement& s) : statement_(s.get()) {}
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    sqlite3_stmt* statement_;
  };

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace engine
