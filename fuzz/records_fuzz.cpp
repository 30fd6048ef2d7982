// The local analytics record as a damaged write or another program may leave it: rows of any
// kind and bytes in its tables, read by `lifesim analytics`, then opened by the game's analytics
// writer, which logs an event and closes, and read again.
//   input: lines, each a row of events (or of sessions when it starts with 'S'): the first byte
//   picks the kinds of the columns (integer, real, text or blob; its top bit makes one null),
//   then tab-separated
//   values for session, time and name.
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/analytics_command.h"
#include "fuzz/fuzz_content.h"
#include "platform/sdk/analytics_record.h"
#include "platform/sdk/analytics_sdk.h"

using namespace ls;

namespace {

std::vector<std::string_view> split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(by);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Binds `value` as an integer, a real, a text or a blob (kind 0 to 3), or null.
void bindAs(sqlite3_stmt* s, int index, std::string_view value, unsigned kind, bool null) {
    if (null) {
        sqlite3_bind_null(s, index);
        return;
    }
    switch (kind) {
        case 0: {
            std::int64_t v = 0;
            std::memcpy(&v, value.data(), std::min(value.size(), sizeof v));
            sqlite3_bind_int64(s, index, v);
            break;
        }
        case 1: {
            double v = 0;
            std::memcpy(&v, value.data(), std::min(value.size(), sizeof v));
            sqlite3_bind_double(s, index, v);
            break;
        }
        case 2:
            sqlite3_bind_text64(s, index, value.data(), value.size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
            break;
        default:
            sqlite3_bind_blob64(s, index, value.data(), value.size(), SQLITE_TRANSIENT);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::quietLog(), true);
    (void)ready;
    const std::filesystem::path dir = fuzz::contentDir() / "records";
    const std::filesystem::path file = dir / sdk::AnalyticsSdk::kFileName;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    { sdk::AnalyticsSdk(dir).logEvent("GamePlay0"); }  // a record of ours, one session

    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    // The columns are declared NOT NULL: nulls only get in where a program dropped that.
    sqlite3_exec(db, "PRAGMA ignore_check_constraints = 1", nullptr, nullptr, nullptr);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int rows = 0;
    for (std::string_view line : split(text, '\n')) {
        if (line.empty() || ++rows > 64) continue;
        const bool session = line.front() == 'S';
        if (session) line.remove_prefix(1);
        if (line.empty()) continue;
        const auto kinds = static_cast<unsigned char>(line.front());
        line.remove_prefix(1);
        const std::vector<std::string_view> values = split(line, '\t');
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           session ? "INSERT OR REPLACE INTO sessions (id, started) VALUES (?1, ?2)"
                                   : "INSERT INTO events (session, time, name) VALUES (?1, ?2, ?3)",
                           -1, &insert, nullptr);
        for (int i = 0; i < (session ? 2 : 3); ++i) {
            const std::string_view v = static_cast<std::size_t>(i) < values.size() ? values[i] : "";
            const bool null = (kinds & 0x80u) != 0 && i == kinds % 3;
            bindAs(insert, i + 1, v, (kinds >> (2 * i)) & 3u, null);
        }
        sqlite3_step(insert);
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);

    std::ostringstream out, err;
    (void)sdk::readAnalyticsRecord(file);
    runAnalyticsCommand(dir, out, err);
    {
        sdk::AnalyticsSdk sdk(dir);
        sdk.logEvent("LevelComplete0");
        (void)sdk.flush();
    }
    runAnalyticsCommand(dir, out, err);
    return 0;
}
