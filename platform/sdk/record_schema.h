#pragma once
// Internal to the analytics stand-in and its reader: the record's schema and the check that a
// file holds it.

#include <sqlite3.h>

#include <optional>
#include <string>

namespace ls::sdk::record {

// IF NOT EXISTS: two processes may find the same new file and both make it.
extern const char* const kCreateSchema;

struct Problem {
    bool damaged = false;  // damaged or not ours: set aside; else (busy, I/O) leave it alone
    std::string reason;
};

// Checks what `db` holds. Sets `fresh` when it holds no database yet.
std::optional<Problem> check(sqlite3* db, bool& fresh);

}  // namespace ls::sdk::record
