#pragma once
// `lifesim autoplay --random`: plays at random for a number of frames, to shake out crashes,
// leaks and escaped errors (run it under the sanitizers). From the bot's own seeded generator it
// picks, one after another: walks in a random direction, walks into a random trigger zone of the
// shown activity (failing ones too) and presses the action button there, presses a random button
// a player could press, presses a random immediate-mode button, taps or drags at a random screen
// point, closes, skips or watches out a full-screen ad, or stands still. When the game has
// offered nothing to press for a while (a dead end, say a loading screen waiting in a stopped
// game), it does what a player would: quits and launches the game again.

#include <cstdint>
#include <functional>

namespace ls {
class Runtime;
}

namespace ls::autoplay {

class Report;

struct RandomResult {
    int frames = 0;
    int presses = 0;  // buttons, immediate-mode buttons and the action button pressed
    int taps = 0;     // taps and drags at screen points
    int wins = 0;     // win panels that came up
    int fails = 0;    // fail panels that came up
    int scenes = 0;   // scenes that came up after the first
    int relaunches = 0;
    bool launchFailed = false;  // a relaunch could not open the game: play stopped there
};

// Closes the running game and opens it again at its first scene, on the same data directory;
// null when it cannot (the reason written already).
using Relaunch = std::function<Runtime*()>;

// Plays `frames` frames on a runtime whose first scene is loaded, writing a line for each win
// or fail panel that comes up, and for each relaunch, to `report`.
RandomResult playRandomly(Runtime& runtime, const Relaunch& relaunch, int frames,
                          std::uint64_t seed, Report& report);

}  // namespace ls::autoplay
