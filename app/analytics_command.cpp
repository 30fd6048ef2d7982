/*
 * Prints a report on the local analytics record: a count per event name, then plays, completions,
 * failures and skips per activity. runAnalyticsCommand reads the record, walks its events once to
 * fill both tables, and prints them. The order of events matters, since a skip is charged to the
 * activity last played in the same session. addAnalyticsCommand hooks this into the command line
 * and passes its result on as the exit code.
 */
#include "app/analytics_command.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/quoted.h"
#include "platform/sdk/analytics_record.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/services/data_dir.h"
#include "runtime/runtime.h"

namespace ls {

namespace {

// The numbered events of the game: a word, then the stored activity index.
constexpr std::string_view kPlayed = "GamePlay";
constexpr std::string_view kCompleted = "LevelComplete";
constexpr std::string_view kFailed = "ActivityFailed";
constexpr std::string_view kSkipped = "LevelSkip";

// The index after `word` when `name` is the word followed by decimal digits with no sign or
// leading zero.
std::optional<int> numberAfter(std::string_view name, std::string_view word) {
    // The name must be longer than the word, so a bare "GamePlay" has no number.
    if (name.size() <= word.size() || name.substr(0, word.size()) != word) return std::nullopt;
    const std::string_view digits = name.substr(word.size());
    // Nine digits give at most 999999999, which keeps the sum below within an int. A lone 0
    // passes, while 07 does not.
    if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Names are shown bare unless they would break the table.
std::string shown(const std::string& name) {
    // An empty name is quoted too, as it would leave a blank cell. The cast keeps UTF-8 bytes,
    // which are negative where char is signed, from counting as control characters.
    const bool plain = !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '"';
    });
    return plain ? name : ls::quoted(name);
}

// Counts code points by leaving out UTF-8 continuation bytes, those of the form 10xxxxxx: an e
// with an acute accent is the two bytes C3 A9 and counts as 1.
std::size_t columns(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The min keeps the unsigned subtraction from wrapping round: text wider than the column comes
// back whole, with no padding.
std::string padRight(const std::string& text, std::size_t width) {
    return text + std::string(width - std::min(width, columns(text)), ' ');
}

struct Funnel {
    std::int64_t played = 0, completed = 0, failed = 0, skipped = 0;
};

}  // namespace

int runAnalyticsCommand(const std::filesystem::path& dataDir, std::ostream& out,
                        std::ostream& err) {
    const std::filesystem::path file = dataDir / sdk::AnalyticsSdk::kFileName;
    const sdk::AnalyticsRecord record = sdk::readAnalyticsRecord(file);
    if (!record.error.empty()) {
        err << "analytics: " << record.error << "\n";
        return 1;
    }
    // Having nothing recorded is a normal state, so it reports success, unlike a read error.
    if (!record.exists || record.events.empty()) {
        out << fmt::format("No analytics events recorded yet in {}.\n", dataDir.string());
        return 0;
    }

    std::map<std::string, std::int64_t> perName;
    std::map<int, Funnel> funnel;
    std::int64_t skipsWithoutPlay = 0;
    std::int64_t session = -1;
    std::optional<int> playing;  // the activity of the last GamePlay event of this session
    for (const sdk::RecordedEvent& e : record.events) {
        ++perName[e.name];
        // A new session number forgets the activity being played, so a skip is not charged to a
        // play from the session before.
        if (e.session != session) {
            session = e.session;
            playing.reset();
        }
        if (auto n = numberAfter(e.name, kPlayed)) {
            ++funnel[*n].played;
            playing = *n;
        } else if (auto c = numberAfter(e.name, kCompleted)) {
            ++funnel[*c].completed;
        } else if (auto f = numberAfter(e.name, kFailed)) {
            ++funnel[*f].failed;
        } else if (numberAfter(e.name, kSkipped)) {
            // The number in a skip's name has to parse but is not used: GamePlay4 followed by
            // LevelSkip5 adds a skip to activity 4.
            if (playing) {
                ++funnel[*playing].skipped;
            } else {
                ++skipsWithoutPlay;
            }
        }
    }

    out << fmt::format("Analytics record {}: {} event{} in {} session{}.\n\n", file.string(),
                       record.events.size(), record.events.size() == 1 ? "" : "s", record.sessions,
                       record.sessions == 1 ? "" : "s");

    std::vector<std::pair<std::string, std::int64_t>> byCount(perName.begin(), perName.end());
    // perName is ordered by name and the sort is stable, so events with equal counts stay in name
    // order.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::size_t width = columns("Event");
    // Widths are taken from the shown form, because quoting makes a name longer.
    for (const auto& [name, count] : byCount) width = std::max(width, columns(shown(name)));
    out << padRight("Event", width) << "  Count\n";
    for (const auto& [name, count] : byCount) {
        out << padRight(shown(name), width) << fmt::format("  {:>5}\n", count);
    }

    if (!funnel.empty() || skipsWithoutPlay > 0) {
        out << "\nActivity  Played  Completed  Failed  Skipped\n";
        for (const auto& [index, f] : funnel) {
            out << fmt::format("{:>8}  {:>6}  {:>9}  {:>6}  {:>7}\n", index, f.played, f.completed,
                               f.failed, f.skipped);
        }
        if (skipsWithoutPlay > 0) {
            out << fmt::format("({} skip{} with no level played before {} in its session)\n",
                               skipsWithoutPlay, skipsWithoutPlay == 1 ? "" : "s",
                               skipsWithoutPlay == 1 ? "it" : "them");
        }
    }
    return 0;
}

// The lambda keeps a reference to common, which must therefore outlive the parse. The data
// directory is chosen when the subcommand runs, not when it is added.
void addAnalyticsCommand(CLI::App& app, const CommonOptions& common) {
    CLI::App* command = app.add_subcommand(
        "analytics", "the local analytics record: events per name, a per-activity funnel");
    command->callback([&common] {
        const DataDir dir = chooseDataDir(DataDirSources::fromEnvironment(common.dataDir));
        if (!dir.ok()) {
            std::cerr << "lifesim analytics: " << dir.error << "\n";
            throw CLI::RuntimeError(1);
        }
        // The exit code travels as an exception, even when it is 0, so the code that runs the
        // parse has to catch it and return its value.
        throw CLI::RuntimeError(runAnalyticsCommand(dir.path, std::cout, std::cerr));
    });
}

}  // namespace ls
