#pragma once
// The local analytics record, `analytics.sqlite`: what the analytics stand-in writes and
// `lifesim analytics` reads.
//
//   sessions(id INTEGER PRIMARY KEY, started TEXT)   one row per run of the SDK
//   events(id INTEGER PRIMARY KEY, session INTEGER, time TEXT, name TEXT)   in the order logged
//
// The file is marked as ours (application id "LSAN", schema version 1).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ls::sdk {

inline constexpr int kAnalyticsApplicationId = 0x4C53414E;  // "LSAN"
inline constexpr int kAnalyticsSchemaVersion = 1;

struct RecordedEvent {
    std::int64_t id = 0;
    std::int64_t session = 0;
    std::string time;
    std::string name;
};

struct AnalyticsRecord {
    bool exists = false;        // false: no record file at that place (nothing logged yet)
    std::string error;          // why the file could not be read, naming it; empty when read
    std::int64_t sessions = 0;  // runs recorded
    std::vector<RecordedEvent> events;  // by id: session by session, each in the order logged
};

// Reads the whole record without changing it (read-only; never creates the file).
AnalyticsRecord readAnalyticsRecord(const std::filesystem::path& file);

}  // namespace ls::sdk
