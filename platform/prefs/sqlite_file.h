#pragma once
// Small pieces shared by the SQLite files the platform keeps (preferences, analytics record):
// owning handles, reading a column, telling damage from other failures, setting a damaged file
// aside with its -wal and -shm.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ls::sqlite {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// The column's bytes as text (empty for NULL).
std::string columnText(sqlite3_stmt* s, int column);
// Runs a query and appends its rows' first column as text (for pragmas); an SQLite result code.
int queryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows);
// Whether a result code means the file is not a usable database (as opposed to locked, missing…).
bool isDamageCode(int rc);

// Which of the file's -wal and -shm companions exist now.
std::vector<bool> companionsPresent(const std::filesystem::path& file);
// Renames a damaged file out of the way as FILE.damaged-STAMP[-N], with the companions it had
// (`hadCompanion`, from companionsPresent before the file was opened); companions that opening it
// created hold nothing and are removed. Returns the new name, or empty (and `error`).
std::filesystem::path setAside(const std::filesystem::path& file,
                               const std::vector<bool>& hadCompanion, std::string& error);

}  // namespace ls::sqlite
