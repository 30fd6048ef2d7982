// The `lifesim` command: play, autoplay, check, prefs, scenario (see --help).

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/check_command.h"
#include "app/content.h"
#include "platform/core/log.h"
#include "platform/data/json_text.h"
#include "platform/services/data_dir.h"
#include "runtime/runtime.h"

#include <unistd.h>
#include "app/analytics_command.h"
#include "app/prefs_command.h"
#include "app/scenario/scenario_command.h"
#include "desktop/play_command.h"

#include "app/autoplay/autoplay_command.h"

namespace {

// Digits only: a sign or a value past 64 bits is refused rather than wrapped.
std::optional<std::uint64_t> parseSeed(const std::string& text) {
    // from_chars takes no minus sign for an unsigned type, so "-1" fails at the first character,
    // and 18446744073709551616, one past the largest value, sets an out-of-range code.
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The check on ptr refuses trailing characters: "12x" reads 12 without an error code but stops
    // at the x, short of the end.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// Parses the command line, turns the seed and log level texts into values, finds the game content,
// then runs one command and returns its exit code. The steps before the commands return 2 when
// they refuse something.
int main(int argc, char** argv) {
    using namespace ls;
    // The options and flags added below write into the local variables they are bound to, so each
    // of those variables has to outlive app.parse().
    CLI::App app{"lifesim: a life-simulation game played in short levels", "lifesim"};
    app.set_version_flag("--version", std::string("lifesim ") + LIFESIM_VERSION);
    app.fallthrough();  // the common options also after the command

    CommonOptions common;
    // Seed and log level are taken as plain text first and converted after the parse, so a bad
    // value gets this command's own message instead of the library's.
    std::string seed;
    std::string logLevel;
    std::string content;
    app.add_option("--data-dir", common.dataDir,
                   "where preferences, the analytics record and the log are kept");
    app.add_option("--settings", common.settingsFile,
                   "a settings file read over config/settings.json");
    // The option is kept so that its count can tell an empty seed text from no seed at all.
    CLI::Option* seedOption = app.add_option("--seed", seed, "seed of the random numbers");
    app.add_option("--log-level", logLevel,
                   "least level written to stderr: debug, info, warning or error");
    app.add_option("--content", content, "the folder holding scenes/, assets/ and config/");

    CLI::App* play = app.add_subcommand("play", "open the desktop window and play (the default)");
    PlayOptions playOptions;
    addPlayOptions(*play, playOptions);
    CLI::App* autoplay = app.add_subcommand("autoplay", "a bot plays the whole game headless");
    AutoplayOptions autoplayOptions;
    addAutoplayOptions(*autoplay, autoplayOptions);
    CLI::App* check = app.add_subcommand(
        "check", "load every scene and asset and report every problem (exit 1 if any)");
    std::string checkDir;
    check->add_option("DIR", checkDir, "the content folder to check (default: the game's)");
    bool checkLayout = false;
    check->add_flag("--layout", checkLayout,
                    "also lay every canvas out at 4:3, 16:9, 19.5:9 and 21:9, and on notched "
                    "phones, and report elements off the screen, overlapping controls, controls "
                    "under banners, text that does not fit and controls or text under the notch");
    CLI::App* prefs =
        app.add_subcommand("prefs", "inspect or reset saved progress: list | get KEY | reset");
    std::vector<std::string> prefsArgs;
    bool yes = false;
    prefs->add_option("ACTION", prefsArgs, "list, get KEY or reset");
    prefs->add_flag("--yes", yes, "confirm a reset");
    CLI::App* scenario = app.add_subcommand("scenario", "run scenario files headless");
    std::vector<std::string> files;
    scenario->add_option("FILE", files, "scenario files");
    addAnalyticsCommand(app, common);
    // Zero is allowed because a bare `lifesim` plays the game; two commands on one line are
    // refused.
    app.require_subcommand(0, 1);

    // "--data-dir=" would leave the option without a value and take the next word for it.
    for (int i = 1; i < argc; ++i) {
        // This runs over the raw words before the parse, because afterwards the mistake can no
        // longer be told from a real value. With "--data-dir= prefs", for example, "prefs" would
        // become the data directory and no command would be left.
        const std::string_view arg = argv[i];
        // The size test leaves out a bare "--="; the shortest word caught is a one-letter name
        // such as "--a=".
        if (arg.size() > 3 && arg.substr(0, 2) == "--" && arg.back() == '=') {
            fmt::print(stderr, "{}: an empty value; give one after the \"=\"\n",
                       arg.substr(0, arg.size() - 1));
            return 2;
        }
    }
    // RuntimeError derives from ParseError in CLI11, so it has to be caught first; otherwise a
    // command's own exit code would be folded into 0 or 2 below.
    try {
        app.parse(argc, argv);
    } catch (const CLI::RuntimeError& e) {
        return e.get_exit_code();  // a command run from the parse (analytics) and its exit code
    } catch (const CLI::ParseError& e) {
        // --help and --version also arrive as exceptions: exit() prints their text and returns 0.
        // Real parse errors carry various library codes, and all of them become 2 here.
        return app.exit(e) == 0 ? 0 : 2;
    }

    // Without --seed, common.seed stays empty, which lets later code tell "no seed given" from a
    // seed of 0.
    if (seedOption->count() > 0) {
        std::optional<std::uint64_t> value = parseSeed(seed);
        if (!value) {
            fmt::print(stderr, "--seed: expected a whole number from 0 to {}, found \"{}\"\n",
                       std::numeric_limits<std::uint64_t>::max(), preview(seed));
            return 2;
        }
        common.seed = *value;
    }
    if (!logLevel.empty()) {
        LogLevel level;
        if (!parseLogLevel(logLevel, level)) {
            fmt::print(stderr, "--log-level: \"{}\" is not debug, info, warning or error\n",
                       logLevel);
            return 2;
        }
        // The level is both stored for the commands and applied to the console at once, so it
        // already holds while the content folder is being looked for.
        common.logLevel = level;
        log::setConsoleLevel(level);
    }
    // A folder named with --content that cannot be used ends the program here, whatever the
    // command. When none was named, a failed search is only remembered in `root`, since `prefs`
    // and `check DIR` can run without game content.
    ContentRootChoice root = findContentRoot(content);
    if (!root.ok() && !content.empty()) {
        fmt::print(stderr, "{}\n", root.error);
        return 2;
    }
    if (root.ok()) useContentRoot(root.path);
    // Called by each branch that depends on the game's content, just before it uses root.path. It
    // prints the reason kept in root.error, and the caller then returns 2.
    auto needContent = [&]() {
        if (root.ok()) return true;
        fmt::print(stderr, "lifesim: no game content: {} (name it with --content DIR)\n",
                   root.error);
        return false;
    };

    // A subcommand converts to true when it was on the command line. At most one can be, so the
    // order of these branches does not matter.
    if (*check) {
        // An explicit DIR is checked in place of the game's content, so this path skips
        // needContent().
        if (!checkDir.empty())
            return runCheckCommand(checkDir, std::cout, std::cerr, common.settingsFile,
                                   checkLayout);
        if (!needContent()) return 2;
        return runCheckCommand(root.path, std::cout, std::cerr, common.settingsFile, checkLayout);
    }
    if (*prefs) {
        // The data directory is settled here from --data-dir and the environment. Failing to find
        // one is a failed command, hence 1, not the 2 used for bad usage.
        DataDir dir = chooseDataDir(DataDirSources::fromEnvironment(common.dataDir));
        if (!dir.ok()) {
            fmt::print(stderr, "lifesim prefs: {}\n", dir.error);
            return 1;
        }
        return runPrefsCommand(dir.path, prefsArgs, yes, std::cout, std::cerr);
    }
    if (*scenario) {
        if (!needContent()) return 2;
        return runScenarioCommand(files, common);
    }
    if (*autoplay) {
        if (!needContent()) return 2;
        // The copy has to come after the seed and log level were stored in `common`; taken
        // earlier, it would miss both.
        autoplayOptions.common = common;
        autoplayOptions.contentRoot = root.path;
        // True only when standard output is a terminal, so output sent to a file or a pipe is told
        // apart.
        autoplayOptions.terminal = isatty(STDOUT_FILENO) == 1;
        return runAutoplayCommand(autoplayOptions, std::cout, std::cerr);
    }
    if (!needContent()) return 2;
    return runPlayCommand(playOptions, common, root.path);  // `play`, or no command at all
}
