#pragma once
// `lifesim analytics`: the local analytics record (analytics.sqlite in the data directory) as
// readable tables: how often each event was logged, and a funnel per activity.
//
// The funnel counts, per stored activity index N, "GamePlay"+N as played, "LevelComplete"+N as
// completed, "ActivityFailed"+N (logged whenever the fail panel shows) as failed, and skips. A
// skip's event carries the index the skip moved to, so a skip is counted for the activity that
// was being played: the one of the last "GamePlay" event before it in the same session (skips
// with no level played before them are counted apart).

#include <filesystem>
#include <ostream>

namespace CLI {
class App;
}

namespace ls {

struct CommonOptions;

// Reads the record in `dataDir` and writes the tables to `out`. Returns 0 (also when nothing
// has been recorded yet), or 1 with a message on `err` when the record cannot be read.
int runAnalyticsCommand(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

// Adds the `analytics` subcommand to the command line: when given, it runs after parsing with
// the data directory of `common`, and ends the parse with CLI::RuntimeError carrying its exit
// code (which CLI::App::exit returns silently).
void addAnalyticsCommand(CLI::App& app, const CommonOptions& common);

}  // namespace ls
