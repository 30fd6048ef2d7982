/*
 * Holds the SQL that lays out the record, checks that an open database really is one, and reads a
 * whole record into memory. A read opens the file read-only, runs the check, and only then counts
 * the sessions and collects the events by id. The check returns its problem as a value that keeps
 * damage apart from other failures, which decides whether the writer sets a file aside. An empty,
 * unmarked database passes as fresh and reads as a record without events.
 */
#include "platform/sdk/analytics_record.h"

#include <fmt/format.h>

#include <memory>
#include <system_error>
#include <vector>

#include "platform/prefs/sqlite_file.h"
#include "platform/sdk/record_schema.h"

namespace ls::sdk {

namespace record {

// Run on every successful writable open, so the tables are created only when missing, while the
// two marks are simply set again.
const char* const kCreateSchema =
    "CREATE TABLE IF NOT EXISTS sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "started TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "session INTEGER NOT NULL, time TEXT NOT NULL, name TEXT NOT NULL);"
    "PRAGMA application_id = 1280524622;"
    "PRAGMA user_version = 1;";
// The SQL above holds these numbers as literals; changing a header constant alone must stop the
// build.
static_assert(kAnalyticsApplicationId == 1280524622 && kAnalyticsSchemaVersion == 1);

namespace {

using sqlite::Stmt;

// The message describes the connection's latest call, so call this before anything else uses `db`.
Problem failed(sqlite3* db, int rc, const char* doing) {
    return {sqlite::isDamageCode(rc), fmt::format("{}: {}", doing, sqlite3_errmsg(db))};
}

}  // namespace

// Sets `fresh` only to true, so the caller must start it at false. The file's soundness is tested
// before its contents are interpreted.
std::optional<Problem> check(sqlite3* db, bool& fresh) {
    std::vector<std::string> rows;
    int rc = sqlite::queryColumn(db, "PRAGMA quick_check", rows);
    if (rc != SQLITE_OK) return failed(db, rc, "integrity check");
    // SQLite answers one "ok" row for a sound database; otherwise the first row describes a fault
    // and becomes the reason.
    if (rows.empty() || rows.front() != "ok")
        return Problem{true, "integrity check: " + (rows.empty() ? "no result" : rows.front())};

    std::vector<std::string> appId, version, tables;
    if ((rc = sqlite::queryColumn(db, "PRAGMA application_id", appId)) != SQLITE_OK)
        return failed(db, rc, "reading the application id");
    if ((rc = sqlite::queryColumn(db, "PRAGMA user_version", version)) != SQLITE_OK)
        return failed(db, rc, "reading the schema version");
    if ((rc = sqlite::queryColumn(db, "SELECT name FROM sqlite_schema WHERE type = 'table'",
                                  tables)) != SQLITE_OK)
        return failed(db, rc, "reading the schema");
    const std::string id = appId.empty() ? "0" : appId.front();
    // A database just created has id 0 and no tables. With id 0 but some table present it falls
    // through and is refused as another program's.
    if (id == "0" && tables.empty()) {
        fresh = true;
        return std::nullopt;
    }
    if (id != std::to_string(kAnalyticsApplicationId))
        return Problem{true, "not an analytics record (another program's database)"};
    const std::string v = version.empty() ? "0" : version.front();
    if (v != std::to_string(kAnalyticsSchemaVersion))
        return Problem{true, fmt::format("unknown schema version {}", v)};

    // The whole list must match in order, so an added, renamed or reordered column fails.
    // Constraints such as NOT NULL are not compared.
    const auto columns = [&](const char* sql, const std::vector<std::string>& expected) {
        std::vector<std::string> got;
        return sqlite::queryColumn(db, sql, got) == SQLITE_OK && got == expected;
    };
    if (!columns("SELECT name || ' ' || type FROM pragma_table_info('sessions') ORDER BY cid",
                 {"id INTEGER", "started TEXT"}) ||
        !columns("SELECT name || ' ' || type FROM pragma_table_info('events') ORDER BY cid",
                 {"id INTEGER", "session INTEGER", "time TEXT", "name TEXT"}))
        return Problem{true, "the tables have the wrong form"};
    return std::nullopt;
}

}  // namespace record

AnalyticsRecord readAnalyticsRecord(const std::filesystem::path& file) {
    AnalyticsRecord out;
    std::error_code ec;
    // With `ec` given, a failing lookup does not throw; it counts as no file.
    if (!std::filesystem::exists(file, ec)) return out;
    out.exists = true;
    if (!std::filesystem::is_regular_file(file, ec)) {
        out.error = fmt::format("{}: not a file", file.string());
        return out;
    }

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // SQLite can hand back a handle even when opening fails, so ownership is taken before `rc` is
    // tested.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db(raw, &sqlite3_close_v2);
    if (rc != SQLITE_OK) {
        out.error = fmt::format("{}: cannot be opened: {}", file.string(),
                                raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return out;
    }
    sqlite3_busy_timeout(db.get(), 2000);
    bool fresh = false;
    if (auto problem = record::check(db.get(), fresh)) {
        out.error = fmt::format("{}: {}", file.string(), problem->reason);
        return out;
    }
    if (fresh) return out;  // made but never written

    sqlite3_stmt* rawStmt = nullptr;
    // Clears the events so that a read broken off midway returns an error without a partial list.
    const auto fail = [&](const char* doing) {
        out.error = fmt::format("{}: {}: {}", file.string(), doing, sqlite3_errmsg(db.get()));
        out.events.clear();
        return out;
    };
    if (sqlite3_prepare_v2(db.get(), "SELECT count(*) FROM sessions", -1, &rawStmt, nullptr) !=
        SQLITE_OK)
        return fail("counting sessions");
    {
        // The inner scope finalizes the count before `rawStmt` is used again for the events.
        record::Stmt stmt(rawStmt);
        if (sqlite3_step(stmt.get()) != SQLITE_ROW) return fail("counting sessions");
        out.sessions = sqlite3_column_int64(stmt.get(), 0);
    }
    if (sqlite3_prepare_v2(db.get(), "SELECT id, session, time, name FROM events ORDER BY id", -1,
                           &rawStmt, nullptr) != SQLITE_OK)
        return fail("reading events");
    record::Stmt stmt(rawStmt);
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        out.events.push_back(
            {sqlite3_column_int64(stmt.get(), 0), sqlite3_column_int64(stmt.get(), 1),
             sqlite::columnText(stmt.get(), 2), sqlite::columnText(stmt.get(), 3)});
    }
    // The loop ends on any code but a row; only SQLITE_DONE means that all rows were read.
    if (rc != SQLITE_DONE) return fail("reading events");
    return out;
}

}  // namespace ls::sdk
