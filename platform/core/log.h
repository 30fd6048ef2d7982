#pragma once
// The platform log: levels debug, info, warning, error. Lines go to stderr (warning and up by
// default), to a log file once one is opened, and to an in-memory record of recent lines of every
// level that tests and scenarios query. Safe to write from any thread.

#include <fmt/format.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

const char* logLevelName(LogLevel level);
// Parses "debug", "info", "warning" (or "warn"), "error"; false when the name is none of them.
bool parseLogLevel(std::string_view name, LogLevel& out);

namespace log {

void write(LogLevel level, std::string_view text);

template <typename... Args>
void debug(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void info(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void warning(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void error(fmt::format_string<Args...> f, Args&&... args) {
    write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

// The least level that reaches stderr (warning by default).
void setConsoleLevel(LogLevel level);
// Also append every line to this file; false (and a line on stderr) when it cannot be opened.
bool openFile(const std::filesystem::path& path);
void closeFile();

}  // namespace log

// The in-memory record: the most recent lines (up to 10,000) written since the last clear, and
// for all of them the count per level and the first error.
namespace logRecord {

std::vector<LogEntry> entries();
// Lines of `level` written since the last clear, also those the record no longer holds.
std::size_t total(LogLevel level);
// The first error line since the last clear; empty when there was none.
std::string firstError();
std::size_t size();
// Lines whose text is exactly `text` (any level when `level` is null).
std::size_t count(std::string_view text, const LogLevel* level = nullptr);
bool contains(std::string_view text, const LogLevel* level = nullptr);
void clear();

}  // namespace logRecord

}  // namespace ls
