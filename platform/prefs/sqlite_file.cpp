/*
 * Helpers for reading SQLite results as strings and for moving a damaged database out of the way.
 * A caller records which companions exist before opening the file, tests a failed result code for
 * damage, closes its connection, then passes that record to the rename step. The record matters
 * because opening a database can itself create companions.
 */
#include "platform/prefs/sqlite_file.h"

#include <chrono>
#include <ctime>
#include <iterator>
#include <string_view>
#include <system_error>

namespace ls::sqlite {

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm"};

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

}  // namespace

std::string columnText(sqlite3_stmt* s, int column) {
    // The blob is fetched before its size because the fetch may convert the value: an integer 1
    // becomes the text "1", one byte long.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(s, column));
    const int size = sqlite3_column_bytes(s, column);
    return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

int queryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    // Owns the statement before the result check, so every return finalizes it.
    Stmt stmt(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) rows.push_back(columnText(stmt.get(), 0));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool isDamageCode(int rc) {
    // Extended codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::vector<bool> companionsPresent(const std::filesystem::path& file) {
    std::vector<bool> present;
    std::error_code ec;
    for (const char* suffix : kCompanions)
        present.push_back(std::filesystem::exists(withSuffix(file, suffix), ec));
    return present;
}

std::filesystem::path setAside(const std::filesystem::path& file,
                               const std::vector<bool>& hadCompanion, std::string& error) {
    namespace fs = std::filesystem;
    const std::string base = file.string() + ".damaged-" + timestamp();
    fs::path aside = base;
    std::error_code ec;
    // A name already taken, say within the same second, gets "-2", then "-3".
    for (int n = 2; fs::exists(aside, ec) || fs::exists(withSuffix(aside, "-wal"), ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    // The main file moves first, so a failure here leaves the companions beside it.
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
        const fs::path companion = withSuffix(file, kCompanions[i]);
        if (!fs::exists(companion, ec)) continue;
        if (i < hadCompanion.size() && hadCompanion[i]) {
            fs::rename(companion, withSuffix(aside, kCompanions[i]), ec);
        } else if (i == 1 || fs::file_size(companion, ec) == 0) {
            fs::remove(companion, ec);
        }
    }
    return aside;
}

}  // namespace ls::sqlite
