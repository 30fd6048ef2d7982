#pragma once
// The scripted player of `lifesim autoplay`. From whatever the first scene is, it waits for the
// main menu and presses play (a button whose click calls MenuManager.play), then plays one
// activity after the other:
//   - it closes the objective panel as a reader does and skips cutscenes with their skip button;
//   - the level's own part is played by its strategy (level_strategy.h, one file per level under
//     levels/), else by the zone walker (zone_walker.h): walk to the goal zones, press the action
//     button in them;
//   - when the win panel has come up and the game stands still under it, it presses Next (after
//     the last activity of the main sequence, the panel's way on to the bonus activity);
//   - when the fail panel comes up it presses Restart, or the panel's skip at the Nth fail;
//   - an activity that neither ends nor fails within the timeout is given up, and the bot goes
//     on through the game's skip (the fail panel's or the on-screen skip button).
// It waits while a full-screen ad is up, and presses nothing a loading screen or a panel covers.

#include <string>
#include <string_view>
#include <vector>

namespace ls {
class Runtime;
}

namespace ls::autoplay {

class Report;

enum class Outcome { Won, Failed, Skipped, GaveUp };
std::string_view outcomeName(Outcome outcome);

struct ActivityResult {
    int index = -1;  // the stored activity index it was played at
    std::string name;
    Outcome outcome = Outcome::GaveUp;
    int fails = 0;
    double gameSeconds = 0;  // from the activity coming up to its outcome, restarts included
    int cash = 0;            // the balance after it
    std::string note;        // why it was given up or left failed
};

struct BotLimits {
    int activities = 0;      // 0: the whole game: the main sequence, then the bonus
    int skipAfter = 3;       // 0: never skip, restart until the timeout
    double timeout = 120.0;  // game seconds per activity
};

struct PlayResult {
    std::vector<ActivityResult> activities;
    int planned = 0;      // how many it set out to play
    std::string stopped;  // why it stopped before playing them all; empty when it did not
};

// Plays on a runtime whose first scene is loaded, writing a line per activity to `report`.
PlayResult playActivities(Runtime& runtime, const BotLimits& limits, Report& report);

// The line of one activity: "[bar] 3/8  #2 Classroom  won  3.6 s  cash 4000".
std::string activityLine(const ActivityResult& r, int number, int planned);

}  // namespace ls::autoplay
