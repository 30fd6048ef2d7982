/*
 * Each line passes through write(), which under one mutex adds it to a bounded in-memory record,
 * updates the whole-run figures and hands it to spdlog's console logger and, while one is open,
 * the file logger. All of this state sits in a single LogState created on first use. The logRecord
 * functions read it under the same mutex and return copies, so later writes cannot change what a
 * caller holds. The mutex is not recursive: nothing may log while holding it.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace ls {

namespace {

// The record keeps this many recent lines (a ring): endless runs stay within a few megabytes.
// Counts per level and the first error are kept besides, for the whole run.
constexpr std::size_t kRecordLimit = 10'000;

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

struct LogState {
    std::mutex mutex;
    std::deque<LogEntry> record;
    // Indexed by the numeric value of LogLevel, from Debug at 0 to Error at 3, so a further level
    // needs a larger array.
    std::array<std::size_t, 4> totals{};
    std::optional<std::string> firstError;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;

    LogState() {
        console = std::make_shared<spdlog::logger>(
            "console", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        console->set_pattern("%l: %v");
        console->set_level(spdlog::level::warn);
    }
};

LogState& state() {
    // A local static is built on the first call, and only once even when threads race, so logging
    // already works during static initialization.
    static LogState s;
    return s;
}

bool matches(const LogEntry& e, std::string_view text, const LogLevel* level) {
    return e.text == text && (level == nullptr || e.level == *level);
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

bool parseLogLevel(std::string_view name, LogLevel& out) {
    if (name == "debug")
        out = LogLevel::Debug;
    else if (name == "info")
        out = LogLevel::Info;
    else if (name == "warning" || name == "warn")
        out = LogLevel::Warning;
    else if (name == "error")
        out = LogLevel::Error;
    else
        return false;
    return true;
}

namespace log {

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.record.push_back({level, std::string(text)});
    // Only the record is trimmed: after 10,001 lines it holds 10,000, while the totals add up to
    // 10,001.
    if (s.record.size() > kRecordLimit) s.record.pop_front();
    ++s.totals[static_cast<std::size_t>(level)];
    if (level == LogLevel::Error && !s.firstError) s.firstError = std::string(text);
    // The text is already formatted and goes out as a plain message, so braces in it are not read
    // as placeholders.
    s.console->log(toSpd(level), text);
    if (s.file) s.file->log(toSpd(level), text);
}

void setConsoleLevel(LogLevel level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.console->set_level(toSpd(level));
}

bool openFile(const std::filesystem::path& path) {
    LogState& s = state();
    std::shared_ptr<spdlog::logger> logger;
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string());
        logger = std::make_shared<spdlog::logger>("file", std::move(sink));
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %l: %v");
        logger->set_level(spdlog::level::debug);
        // Debug and info lines may stay buffered until a warning or error, or closeFile(), flushes
        // them.
        logger->flush_on(spdlog::level::warn);
    } catch (const spdlog::spdlog_ex& e) {
        // Must run before the lock below is taken, because error() ends in write(), which locks
        // the same mutex. A file opened earlier stays in use after a failure.
        error("cannot open the log file {}: {}", path.string(), e.what());
        return false;
    }
    std::lock_guard lock(s.mutex);
    s.file = std::move(logger);
    return true;
}

void closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) s.file->flush();
    s.file.reset();
}

}  // namespace log

namespace logRecord {

std::vector<LogEntry> entries() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.record.begin(), s.record.end()};
}

std::size_t size() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.record.size();
}

// Searches only the lines still held, so a line pushed out of the ring no longer counts here
// though total() still includes it.
std::size_t count(std::string_view text, const LogLevel* level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::size_t n = 0;
    for (const LogEntry& e : s.record) n += matches(e, text, level) ? 1 : 0;
    return n;
}

bool contains(std::string_view text, const LogLevel* level) {
    return count(text, level) > 0;
}

std::size_t total(LogLevel level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.totals[static_cast<std::size_t>(level)];
}

std::string firstError() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.firstError.value_or(std::string());
}

// Resets the record and its figures together; the console level and the open file stay as they
// are.
void clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.record.clear();
    s.totals = {};
    s.firstError.reset();
}

}  // namespace logRecord

}  // namespace ls
