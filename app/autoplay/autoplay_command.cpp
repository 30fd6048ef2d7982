/*
 * Runs one headless bot session and turns its outcome into an exit code. The options are checked,
 * the settings loaded and a data directory picked before a Launcher opens the game. Then either
 * the scripted bot or random play drives that runtime and writes its lines to a shared Report.
 * Both feed one ok flag, which the error-log check can still lower at the end. The order of the
 * locals matters: the temporary directory is declared before the launcher, so it is removed only
 * after the runtime using it has closed.
 */
#include "app/autoplay/autoplay_command.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <exception>

#include "app/autoplay/bot.h"
#include "app/autoplay/random_play.h"
#include "app/autoplay/report.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"
#include "platform/services/services.h"
#include "saves/player_prefs_manager.h"

namespace ls {

namespace {

// A fresh directory for a run's data, removed with everything in it afterwards.
class TemporaryDataDir {
public:
    // mkdtemp rewrites the trailing X characters of the pattern in place, so the string holds the
    // real directory name only after a successful call. On failure path_ stays empty, which the
    // caller takes as "no directory".
    TemporaryDataDir() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "lifesim-autoplay-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TemporaryDataDir() {
        // With an error code passed in, a file that cannot be removed does not throw out of the
        // destructor; the result is ignored.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would be a second owner, and the first one destroyed would delete the directory under
    // the other.
    TemporaryDataDir(const TemporaryDataDir&) = delete;
    TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;

    const std::filesystem::path& path() const { return path_; }  // empty when none was made

private:
    std::filesystem::path path_;
};

std::size_t errorLines() {
    return logRecord::total(LogLevel::Error);
}

std::string firstErrorLine() {
    return logRecord::firstError();
}

// The scripted play: a line per activity, then the summary. True when every activity it set
// out to play was won or skipped.
bool playScripted(Runtime& rt, const AutoplayOptions& options, autoplay::Report& report) {
    autoplay::BotLimits limits;
    limits.activities = options.activities;
    limits.skipAfter = options.skipAfter;
    limits.timeout = options.timeout;
    const autoplay::PlayResult played = autoplay::playActivities(rt, limits, report);

    int won = 0, skipped = 0, failed = 0, gaveUp = 0;
    for (const autoplay::ActivityResult& a : played.activities) {
        switch (a.outcome) {
            case autoplay::Outcome::Won:
                ++won;
                break;
            case autoplay::Outcome::Skipped:
                ++skipped;
                break;
            case autoplay::Outcome::Failed:
                ++failed;
                break;
            case autoplay::Outcome::GaveUp:
                ++gaveUp;
                break;
        }
    }
    const int playedCount = static_cast<int>(played.activities.size());
    if (!played.stopped.empty()) report.line("autoplay: stopped: " + played.stopped);
    report.line(fmt::format(
        "autoplay: {} of {} activities played: {} won, {} skipped, {} failed, {} gave up; "
        "{:.1f} s of game time, {} frames; cash {}",
        playedCount, played.planned, won, skipped, failed, gaveUp, rt.world().time().time,
        rt.world().time().frameCount, PlayerPrefsManager::CashPref()));
    // An empty stop reason is not enough. The bot goes on after a failed activity when the game's
    // skip works, and a failure on the last activity leaves the reason empty too. With 9 planned,
    // 9 played and 1 failed, the counts match but the result is still false.
    return played.stopped.empty() && played.planned > 0 && playedCount == played.planned &&
           failed == 0 && gaveUp == 0;
}

// Only ever lowers ok, so the caller must set it to true first. Once the relaunch callback has
// run, rt refers to a destroyed runtime, which is why the summary is built from the returned
// result alone.
void playRandom(Runtime& rt, const autoplay::Relaunch& relaunch, const AutoplayOptions& options,
                std::uint64_t seed, autoplay::Report& report, bool& ok) {
    const autoplay::RandomResult r =
        autoplay::playRandomly(rt, relaunch, options.frames, seed, report);
    report.line(fmt::format(
        "autoplay: random play of {} frames: {} presses, {} taps, {} holds, {} back keys, {} odd "
        "frames, {} resizes, {} stretches of the bot's play, {} wins, {} fails, {} scenes came "
        "up, {} relaunches",
        r.frames, r.presses, r.taps, r.holds, r.escapes, r.oddFrames, r.resizes, r.purposeful,
        r.wins, r.fails, r.scenes, r.relaunches));
    // Wins and fails of random play do not affect the outcome; only a failed launch or lost saves
    // do.
    if (r.launchFailed || !r.lostSaves.empty()) ok = false;
}

// Opens the game at its first scene; a second open closes the first game before.
class Launcher {
public:
    Launcher(RuntimeConfig config, std::ostream& err) : config_(std::move(config)), err_(err) {}

    // Closes the current runtime, runs whileClosed while no game is open, then opens a new one.
    // The returned pointer is borrowed: it is valid until the next call or the launcher's end.
    // Null means failure, already reported on err, with no runtime kept.
    Runtime* open(const std::function<void()>& whileClosed = {}) {
        runtime_.reset();
        if (whileClosed) whileClosed();
        // config_ is passed without being moved from, since a relaunch needs it again for the same
        // data directory and seed.
        Result<std::unique_ptr<Runtime>> opened = Runtime::open(config_);
        if (!opened) {
            fmt::print(err_, "lifesim autoplay: cannot run: {}\n", opened.error());
            return nullptr;
        }
        runtime_ = std::move(*opened);
        first_ = runtime_->services().settings.getText("firstScene");
        if (const Status loaded = runtime_->scenes().loadSceneNow(first_); !loaded) {
            fmt::print(err_, "lifesim autoplay: cannot open the first scene \"{}\": {}\n", first_,
                       loaded.error);
            runtime_.reset();
            return nullptr;
        }
        return runtime_.get();
    }
    const std::string& firstScene() const { return first_; }

private:
    RuntimeConfig config_;
    std::ostream& err_;
    std::unique_ptr<Runtime> runtime_;
    std::string first_;
};

// Returns the message for the first bad option, or an empty string when all pass. The frame count
// is checked even without --random.
std::string checkOptions(const AutoplayOptions& o) {
    if (o.activities < 0) return "--activities: must be 0 or more";
    if (o.skipAfter < 0) return "--skip-after: must be 0 or more";
    // Written as a negated comparison so that NaN is refused too; a plain "<= 0" test would let it
    // through.
    if (!(o.timeout > 0)) return "--timeout: must be more than 0 seconds";
    if (o.frames < 1) return "--frames: must be 1 or more";
    return {};
}

}  // namespace

// CLI11 keeps references to these fields and writes them while parsing. The defaults shown in the
// help are captured here, so they must be set in options before this call.
void addAutoplayOptions(CLI::App& autoplay, AutoplayOptions& options) {
    autoplay.add_option("--activities", options.activities,
                        "stop after N activities (default: as many as the game has)");
    autoplay
        .add_option("--skip-after", options.skipAfter,
                    "skip an activity at its Nth fail instead of restarting (0: never)")
        ->capture_default_str();
    autoplay
        .add_option("--timeout", options.timeout,
                    "game seconds per activity before giving up on it")
        ->capture_default_str();
    autoplay.add_flag("--random", options.random,
                      "play at random (walks, presses, taps) for --frames frames");
    autoplay.add_option("--frames", options.frames, "frames of random play")->capture_default_str();
    autoplay.add_flag("--fail-on-error-log", options.failOnErrorLog,
                      "exit 1 if any error-level line was written to the log");
    autoplay.footer(
        "Also --seed N (default 1), --settings FILE, --log-level LEVEL, and --data-dir DIR to "
        "play on that data (progress, analytics record, log); without it the run gets a "
        "temporary data directory of its own.");
}

int runAutoplayCommand(const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
    if (const std::string bad = checkOptions(options); !bad.empty()) {
        fmt::print(err, "lifesim autoplay: {}\n", bad);
        return 2;
    }
    if (options.common.logLevel) log::setConsoleLevel(*options.common.logLevel);

    Settings settings;
    const std::vector<std::string> settingErrors =
        loadRunSettings(settings, options.contentRoot, options.common.settingsFile);
    if (!settingErrors.empty()) {
        for (const std::string& e : settingErrors) fmt::print(err, "{}\n", e);
        return 2;
    }
    // The player's own progress stays out of it unless a data directory is named.
    std::optional<TemporaryDataDir> temporary;
    std::filesystem::path dataDir = options.common.dataDir;
    if (dataDir.empty()) {
        // Filled only when no directory was named, so a directory given by the user is never
        // removed at the end.
        temporary.emplace();
        dataDir = temporary->path();
        if (dataDir.empty()) {
            fmt::print(err, "lifesim autoplay: cannot make a temporary data directory\n");
            return 2;
        }
    }

    RuntimeConfig config;
    config.contentRoot = options.contentRoot;
    config.dataDir = dataDir;
    config.settings = std::move(settings);
    config.seed = options.common.seed.value_or(1);
    config.sceneMaps = options.sceneMaps;
    // Copied now because config is moved into the launcher below, and the seed is still needed for
    // the report and random play.
    const std::uint64_t seed = config.seed;
    // Cleared before the game opens, so that error lines logged during the launch count for
    // --fail-on-error-log.
    logRecord::clear();
    Launcher launcher(std::move(config), err);
    Runtime* rt = launcher.open();
    if (rt == nullptr) return 2;

    bool ok = true;
    {
        autoplay::Report report(out, options.terminal);
        report.line(fmt::format("autoplay: {} from \"{}\", seed {}",
                                options.random ? "random play" : "playing", launcher.firstScene(),
                                seed));
        try {
            if (options.random)
                playRandom(
                    *rt,
                    [&](const std::function<void()>& whileClosed) {
                        // Goes through the same launcher, so a relaunch destroys the runtime that
                        // rt points to; rt must not be used after random play.
                        return launcher.open(whileClosed);
                    },
                    options, seed, report, ok);
            else
                ok = playScripted(*rt, options, report);
        } catch (const std::exception& e) {
            // The World guards every hook and call of the game: whatever gets here escaped it.
            report.line(fmt::format("autoplay: an error escaped the game's frame: {}", e.what()));
            ok = false;
        }
        // Runs even after an escaped exception. The runtime is still open here, so lines logged
        // while it closes are not counted.
        if (options.failOnErrorLog) {
            const std::size_t errors = errorLines();
            if (errors > 0) {
                report.line(fmt::format("autoplay: {} error line{} in the log; the first: {}",
                                        errors, errors == 1 ? "" : "s", firstErrorLine()));
                ok = false;
            } else {
                report.line("autoplay: no error lines in the log");
            }
        }
    }
    return ok ? 0 : 1;
}

}  // namespace ls
