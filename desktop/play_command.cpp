/*
 * Declares the options of the `play` subcommand to CLI11 and hands the parsed result to the game
 * window. Each option writes into one PlayOptions while the command line is parsed, either
 * directly through a bound field or through a callback that turns text into several fields. Text
 * that does not fit ends the parse with an error, so the run starts only from values that passed
 * these checks. After parsing, the common options and the content root are filled in and runPlay
 * takes over.
 */
#include "desktop/play_command.h"

#include <CLI/CLI.hpp>

namespace ls {

void addPlayOptions(CLI::App& play, PlayOptions& options) {
    // One text sets two fields, so a callback is used instead of a bound variable: "phone" gives
    // width 1560 and height 720. The ValidationError makes CLI11 report the text as a usage error.
    play.add_option_function<std::string>(
            "--window",
            [&options](const std::string& text) {
                if (!parseWindowSize(text, options.width, options.height)) {
                    throw CLI::ValidationError(
                        "--window",
                        "\"" + text + "\" is not WIDTHxHEIGHT (64 to 16384 each), phone or tablet");
                }
            },
            "window size in pixels, e.g. 1280x720 (the default), or phone (1560x720, 19.5:9) or "
            "tablet (1024x768, 4:3)")
        ->type_name("WxH|phone|tablet");
    play.add_flag("--fullscreen", options.fullscreen, "fill the screen");
    play.add_option("--screenshot", options.screenshotFile,
                    "run the frames at the fixed frame time, save the last one as a PNG and exit "
                    "(renders offscreen when there is no display)")
        ->type_name("FILE");
    play.add_option("--frames", options.frames,
                    "stop after N frames (with --screenshot: the frame saved, default 60)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // Stays 0 when stoi throws, for "abc" or a number too large for an int, so the
                // range test below refuses both cases.
                int n = 0;
                try {
                    n = std::stoi(text);
                } catch (const std::exception&) {
                }
                // CLI11 takes an empty result as accepted and anything else as the error message.
                // "0" is refused, which keeps 0 free to mean that no limit was given.
                return n >= 1 ? std::string()
                              : "\"" + text + "\" is not a number of frames (1 or more)";
            },
            ""))
        ->type_name("N");
    play.add_flag("--dev", options.dev,
                  "for level designers: the inspector (F1) open and changed scene, prefab and "
                  "asset files reloaded while playing");
    play.add_option("--record", options.recordFile,
                    "write the playthrough as a scenario that `lifesim scenario` replays (frames "
                    "run at the fixed frame time)")
        ->type_name("FILE.scenario");
    play.add_option("--inspect", options.inspect,
                    "with --dev: the object the inspector shows at launch (/Canvas/PlayButton)")
        ->type_name("PATH");
    play.add_option("--scene", options.scene, "start at this scene (a name or a file)")
        ->type_name("NAME|FILE");
    play.add_option_function<std::vector<std::string>>(
            "--tap",
            [&options](const std::vector<std::string>& texts) {
                // Taps are appended in the order typed, and the first malformed one stops the
                // parse.
                for (const std::string& text : texts) {
                    ScriptedTap tap;
                    if (!parseTap(text, tap)) {
                        throw CLI::ValidationError(
                            "--tap", "\"" + text +
                                         "\" is not X,Y@FRAME (a window point in pixels from "
                                         "the top-left corner, and a frame from 1)");
                    }
                    options.taps.push_back(tap);
                }
            },
            "press and release the mouse at window point X,Y (pixels from the top-left corner) "
            "at frame FRAME, as real input; any number of times")
        ->type_name("X,Y@FRAME");
    play.add_flag("--stats", options.stats,
                  "when the run ends, print the median and 95th-percentile frame time, the draw "
                  "calls per frame and the peak memory");
}

int runPlayCommand(PlayOptions options, const CommonOptions& common,
                   const std::filesystem::path& contentRoot) {
    // `options` is this function's own copy, so the caller's stays as it was; whatever it held in
    // these two fields is replaced.
    options.common = common;
    options.contentRoot = contentRoot;
    return runPlay(options);
}

}  // namespace ls
