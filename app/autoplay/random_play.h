#pragma once
// `lifesim autoplay --random`: plays at random for a number of frames, to shake out crashes,
// hangs, leaks and escaped errors (run it under the sanitizers). From the bot's own seeded
// generator it picks, one after another:
//   - walks in a random direction (as the keys do), or a thumb on the on-screen stick that slides
//     about, held while other fingers press buttons (two fingers at once), or walking keys held
//     down while the next moves go on (presses, taps, a thumb taking the stick over from them);
//   - walks into a random trigger zone of the shown activity (failing ones too) and presses the
//     action button there, or a stretch of the bot's own play of the level (its strategy, else
//     the zone walker), so that wins and fails come up to be played at random in turn;
//   - presses a random button a player could press, or holds it down a while (and may slide off
//     it), presses a random immediate-mode button, taps or drags at a random screen point;
//   - a hand on the screen: two to five fingers down at once on buttons, the stick or anywhere,
//     some sliding, lifted in any order; or a finger that goes down on a button or the stick and
//     slides across onto another, or off the window's edge;
//   - the back key (Escape: resume, else pause), twice in quick succession at times, or
//     hammered for a moment;
//   - the window losing its focus (every finger let go of at once), or resized to a sliver, a
//     pixel, a phone either way round or a huge screen;
//   - a run of very short, very long or backward frame times (the frame-time cap);
//   - quits and launches the game again, anywhere (also just after a win panel came up, while
//     the win sequence saves): every saved preference must read the same after the relaunch;
//   - or stands still: a moment, or now and then long enough for a level's clock to run out.
// While a scene loads it also taps and presses at random, and while a full-screen ad is up it
// closes, skips or watches it out, lifts the fingers still down or moves them, and presses back.
// When the game has offered nothing to press for a while (a dead end, say a loading screen
// waiting in a stopped game), it does what a player would: quits and launches the game again.
// The same seed plays the same game; the frame of the first error line is reported with the
// command that replays it.

#include <cstdint>
#include <functional>
#include <string>

namespace ls {
class Runtime;
}

namespace ls::autoplay {

class Report;

struct RandomResult {
    int frames = 0;
    int presses = 0;    // buttons, immediate-mode buttons and the action button pressed
    int taps = 0;       // taps and drags at screen points
    int wins = 0;       // win panels that came up
    int fails = 0;      // fail panels that came up
    int scenes = 0;     // scenes that came up after the first
    int holds = 0;      // buttons held down, thumbs on the stick
    int escapes = 0;    // presses of the back key
    int oddFrames = 0;  // frames run at a frame time other than the fixed one
    int resizes = 0;    // screen sizes changed (a window resized, a phone turned)
    int relaunches = 0;
    int purposeful = 0;         // stretches of the bot's own play
    std::string lostSaves;      // set when a relaunch read a saved preference otherwise
    bool launchFailed = false;  // a relaunch could not open the game: play stopped there
};

// Closes the running game and opens it again at its first scene, on the same data directory,
// running `whileClosed` in between (nothing of the game runs then); null when it cannot (the
// reason written already).
using Relaunch = std::function<Runtime*(const std::function<void()>& whileClosed)>;

// Plays `frames` frames on a runtime whose first scene is loaded, writing a line for each win
// or fail panel that comes up, and for each relaunch, to `report`.
RandomResult playRandomly(Runtime& runtime, const Relaunch& relaunch, int frames,
                          std::uint64_t seed, Report& report);

}  // namespace ls::autoplay
