// bench_game: what a player waits for in the shipped game, each figure with its budget and the
// ratio to it. Headless, on the content folder of this checkout:
//   bench_game [--iterations N] [--runs N] [--lifesim PATH] [--content DIR]
// --iterations times the loads (median of N), --runs the whole-game `lifesim autoplay` (median of
// N). `--iterations 1 --runs 1` is the smoke run that keeps it building and running.

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/game_runs.h"

namespace {

using namespace ls::bench;

// The defaults for both paths are fixed when the program is built: the lifesim binary and the
// source folder of the checkout.
struct Options {
    int iterations = 20;
    int runs = 5;
    std::filesystem::path lifesim = LIFESIM_BINARY;
    std::filesystem::path content = LIFESIM_SOURCE_DIR;
};

Options parse(int argc, char** argv) {
    Options o;
    // Takes the arguments in pairs of key and value; a last key without a value is not looked at.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        // atoi gives 0 for text that is not a number, and max raises that, like negative counts,
        // to 1. Each median below thus has at least one value. An unknown key throws, which main
        // turns into a message and exit code 1.
        if (key == "--iterations")
            o.iterations = std::max(1, std::atoi(value));
        else if (key == "--runs")
            o.runs = std::max(1, std::atoi(value));
        else if (key == "--lifesim")
            o.lifesim = value;
        else if (key == "--content")
            o.content = value;
        else
            throw std::runtime_error("unknown option " + key);
    }
    return o;
}

// One row: the figure against its budget. `lowerIsBetter` false for "at least" budgets.
void row(const std::string& what, double value, double budget, const std::string& unit,
         bool lowerIsBetter = true) {
    // For an "at least" budget a ratio above 1 is the good side: 450 against 300 gives 1.50 and
    // ok. A value equal to its budget passes either way.
    const double ratio = value / budget;
    const bool ok = lowerIsBetter ? value <= budget : value >= budget;
    fmt::print("{:<60} {:>10.3f} {:<4} budget {:<2}{:>8.3f} {:<4} ratio {:>6.2f}  {}\n", what,
               value, unit, lowerIsBetter ? "<" : ">", budget, unit, ratio, ok ? "ok" : "OVER");
}

std::vector<std::string> levelNames(const std::filesystem::path& content) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(content / "scenes" / "levels"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory order is unspecified, and main uses a level's number as an index into this list,
    // so the names must be in a fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Measures in four steps: scene loads, launches to the menu, one autoplay inside this process for
// the frame times, then the lifesim command as a child process for wall time and memory. A missed
// budget or a failed autoplay run is only printed; the exit code is 1 only when something throws.
int main(int argc, char** argv) {
    try {
        const Options o = parse(argc, argv);
        const std::string gameplay = "GamePlayScene 1";
        fmt::print("bench_game: {} load iterations, {} autoplay runs, content {}\n", o.iterations,
                   o.runs, o.content.string());

        const SceneLoadTimes load = loadScene(o.content, gameplay, o.iterations);
        const double cold = median(load.cold), warm = median(load.warm);
        row("load \"" + gameplay + "\" to its first frame, fresh game", cold * 1e3, 40, "ms");
        // Compares the fresh load with parsing alone: 30 ms against 12 ms is 2.5, within the
        // budget of 3. The times are in seconds, hence the factor 1e3 wherever a row shows ms.
        row(fmt::format("  x parsing only its {} files ({:.3f} ms)", load.files,
                        load.parseOnly * 1e3),
            cold / load.parseOnly, 3, "x");
        row("  loaded again (on Next: prefabs compiled already)", warm * 1e3, 40, "ms");

        std::vector<double> launches;
        for (int i = 0; i < o.iterations; ++i) launches.push_back(launchToMenu(o.content));
        row("launch to the main menu's first frame, headless", median(launches) * 1e3, 150, "ms");

        const AutoplayFrames frames = autoplayTimed(o.content);
        if (!frames.allPlayed)
            fmt::print("  (the bot did not win or skip every activity: {} played)\n",
                       frames.activities);
        const std::vector<std::string> names = levelNames(o.content);
        // A level's entry is created when its first frame is recorded, so times is never empty and
        // max_element has a value to point to.
        for (const auto& [level, times] : frames.levelFrames) {
            // A level number outside the list of files is shown as "#" and the number.
            const std::string name = level >= 0 && level < static_cast<int>(names.size())
                                         ? names[level]
                                         : fmt::format("#{}", level);
            row(fmt::format("frame of {} at its busiest (p99 of {}, max {:.3f})", name,
                            times.size(), *std::max_element(times.begin(), times.end()) * 1e3),
                percentile(times, 0.99) * 1e3, 0.3, "ms");
        }

        std::vector<double> walls, rss, speed;
        int failedRuns = 0;
        for (int i = 0; i < o.runs; ++i) {
            const CommandRun run = runAutoplayCommand(o.lifesim);
            // A failed run still adds its figures to the three medians; the count is printed so
            // that the reader can judge them.
            if (run.exitCode != 0) ++failedRuns;
            walls.push_back(run.wall);
            rss.push_back(run.peakRssMiB);
            // The speed is worked out for each run and the median taken of those, so it need not
            // equal the ratio of two medians.
            speed.push_back(run.gameTime / run.wall);
        }
        if (failedRuns > 0)
            fmt::print("  ({} of {} autoplay runs exited non-zero)\n", failedRuns, o.runs);
        row("`lifesim autoplay` of the whole game, wall", median(walls), 2, "s");
        // The false marks this as an "at least" budget: 300 times real time or more is ok.
        row("  times faster than real time", median(speed), 300, "x", false);
        row("  peak RSS", median(rss), 64, "MiB");
        return 0;
    } catch (const std::exception& e) {
        fmt::print(stderr, "bench_game: {}\n", e.what());
        return 1;
    }
}
