#pragma once
// `lifesim autoplay`: a bot plays the game headless from the first scene: it presses the main
// menu's play button and plays each activity (walks the player into the activity's goal zones,
// presses the action button, presses Next on the win panel; Restart on the fail panel, or Skip
// after a few fails), printing a line per activity and a summary. With --random it plays at
// random instead (walks, button presses, taps) for a number of frames: the soak run.
// The library is `lifesim_autoplay`, defined in app/autoplay/autoplay.cmake.

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/runtime.h"

namespace CLI {
class App;
}

namespace ls {

struct AutoplayOptions {
    CommonOptions common;               // --seed (default 1), --settings, --data-dir, --log-level
    std::filesystem::path contentRoot;  // holds scenes/, assets/, config/
    int activities = 0;                 // --activities N: stop after N; 0: as many as the game has
    int skipAfter = 3;                  // --skip-after N: skip at the Nth fail; 0: never
    double timeout = 120.0;             // --timeout SECONDS of game time per activity
    bool random = false;                // --random: random play
    int frames = 3600;                  // --frames N of random play
    bool failOnErrorLog = false;        // --fail-on-error-log: exit 1 if an error line was logged
    bool terminal = false;              // the output is a terminal: redraw the bar in place
    // Scene names that load another file instead (tests play fixture scenes).
    std::vector<std::pair<std::string, std::filesystem::path>> sceneMaps;
};

// Adds the options above to the `autoplay` subcommand, read into `options` (which must outlive
// the parse). --seed and the other common options are the command line's own.
void addAutoplayOptions(CLI::App& autoplay, AutoplayOptions& options);

// Exit codes: 0 every activity played was won or skipped (random play: it ran to the end), 1
// otherwise (an activity failed or was given up, the game never reached an activity, an error
// escaped a frame, or with --fail-on-error-log an error line was logged), 2 the run could not
// start (bad options or settings, no data directory, the first scene does not load).
// Without --data-dir the run gets a temporary data directory of its own, so the player's saved
// progress is neither read nor changed.
int runAutoplayCommand(const AutoplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ls
