/*
 * Writes small content folders into a temp directory, runs the content check on them and compares
 * its return value and its report. The fixture's helpers write a file and run the check on clean
 * streams; the return is 0 for a folder without problems and 1 otherwise, however many there are.
 * Most reports are compared in full, so the line numbers and JSON paths in the expected text
 * depend on the line breaks and element order inside the JSON literals. Tables of rows reuse one
 * scene with a single piece changed. The last test leaves the command aside and looks at how the
 * content root is chosen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include <fmt/format.h>

#include "app/check_command.h"
#include "app/content.h"
#include "tests/support/temp_dir.h"

namespace ls::test {
namespace {

// GoogleTest builds a new fixture object for each test, so folder and streams start fresh. Within
// one test the files stay between runs, so a table's loop must overwrite or remove what the row
// before it left.
class CheckCommandTest : public ::testing::Test {
protected:
    // `relative` is a path below the temp folder. Writing the same path again replaces the old
    // text, which is how the table tests swap the scene from row to row.
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path p = dir.path() / relative;
        // An ofstream doesn't create folders, so the parents have to exist before it opens the
        // file.
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // check that follows reads the whole text.
        std::ofstream(p) << text;
    }
    // Emptying both streams first makes the report that of this run alone. The settings path and
    // the layout flag keep their defaults, so tests that need either call runCheckCommand
    // directly.
    int run() {
        out.str("");
        err.str("");
        return runCheckCommand(dir.path(), out, err);
    }

    TempDir dir;
    // `out` takes the list of problems and the summary; the complaint about a missing folder goes
    // to `err`.
    std::ostringstream out, err;
};

TEST_F(CheckCommandTest, TheLayoutCheckNamesTheSceneFileAndTheObject) {
    write("scenes/Splash.json", R"({ "objects": [ { "name": "Canvas",
        "components": [ { "type": "Canvas" } ],
        "children": [ { "name": "Play", "components": [
            { "type": "UiRect", "anchoredPosition": [560, 0], "size": [200, 80] },
            { "type": "Image" }, { "type": "Button" } ] } ] } ] })");
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    EXPECT_EQ(run(), 0) << "the layout is looked at only when asked";
    // The next call doesn't go through run(), so the summary of the first run has to be cleared by
    // hand or it would stand before the text compared below.
    out.str("");
    // The empty fourth argument stands for no extra settings file; the fifth, true, turns the
    // layout check on. The same folder that returned 0 above now returns 1.
    EXPECT_EQ(runCheckCommand(dir.path(), out, err, {}, true), 1);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // report begins with this text. What follows the open bracket is left out of the comparison.
    EXPECT_EQ(out.str().rfind("scenes/Splash.json: /Canvas/Play: is not wholly on the screen at "
                              "4:3, 16:9, 9:16 upright, 19.5:9 upright (",
                              0),
              0u)
        << out.str();
}

TEST_F(CheckCommandTest, ACleanFolderGetsAOneLineSummary) {
    // A and its child B make the 2 objects of the summary: nested objects count, not just those in
    // the top list.
    write("scenes/Splash.json",
          R"({ "objects": [ { "name": "A", "children": [ { "name": "B" } ] } ] })");
    write("assets/a.json", R"({ "audio": { "x": { "length": 1 } } })");
    // The settings file is read but enters neither count: the summary has 1 scene file and 1 asset
    // file although three files were written.
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(out.str(),
              "checked 1 scene file and 1 asset file (2 objects, 0 components): no problems\n");
}

TEST_F(CheckCommandTest, EveryProblemIsListedAndCounted) {
    write("scenes/Menu.json",
          "{ \"objects\": [\n  { \"name\": \"A\", \"components\": [ { \"type\": \"NoSuchClass\" } "
          "] },\n  { \"tag\": 1 } ] }");
    // A scene that can't be parsed yields one problem and doesn't stop the run: Menu.json is still
    // checked, and both files are counted in the summary.
    write("scenes/Broken.json", "{ \"objects\": [ }");
    // Splash is deliberately not written. The setting holds a bare name, and the check looks for
    // it as scenes/Splash.json.
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    EXPECT_EQ(run(), 1);
    // The second object of Menu.json gives two lines, one for its missing name and one for the
    // number used as a tag, so the check goes on after the first problem in an object. In all: 1
    // for the settings, 1 for Broken.json and 3 for Menu.json make 5.
    EXPECT_EQ(out.str(),
              "config/settings.json: firstScene: no scene file scenes/Splash.json\n"
              "scenes/Broken.json:1: /objects/0: syntax error while parsing value - unexpected "
              "'}'; expected '[', '{', or a literal\n"
              "scenes/Menu.json:2: /objects/0/components/0/type: unknown type \"NoSuchClass\"\n"
              "scenes/Menu.json:3: /objects/1: missing key \"name\"\n"
              "scenes/Menu.json:3: /objects/1/tag: expected a tag, found 1\n"
              "5 problems in 2 scene files and 0 asset files\n");
}

// A clip track or a layer mask naming a part the animator's object does not have: the data's
// place, once however many characters play it, and the first object it is missing below.
TEST_F(CheckCommandTest, PartsThatClipsAndMasksNameMustBeBelowTheAnimator) {
    write("assets/a.json", R"({
  "clips": { "wave": { "length": 1, "tracks": [
      { "part": "Body/Arm", "position": [[0, 1, 0, 0]] },
      { "part": "Body/Tail", "position": [[0, 1, 0, 0]] } ] } },
  "animators": { "c": { "parameters": { "Go": "trigger" }, "layers": [
      { "name": "Base", "entry": "Wave", "states": { "Wave": { "clip": "wave" } } },
      { "name": "Upper", "mask": ["Body/Arm", "Body/Wing"], "states": { "Up": { "clip": "wave" } } } ] } } })");
    // This character has Body/Arm and Body/Tail but no Body/Wing, so only the mask's second entry
    // can fail on it.
    const std::string character =
        R"("components": [ { "type": "Animator", "controller": "c" } ],
           "children": [ { "name": "Body", "children": [ { "name": "Arm" }, { "name": "Tail" } ] } ])";
    // Ann has both Arm and Tail, Bob only Arm, Cid no children at all. Body/Arm is therefore
    // missing below Cid, Body/Tail below Bob and Cid, Body/Wing below all three.
    write("scenes/Splash.json", R"({ "objects": [
  { "name": "Ann", )" + character + R"( },
  { "name": "Bob", "components": [ { "type": "Animator", "controller": "c" } ],
    "children": [ { "name": "Body", "children": [ { "name": "Arm" } ] } ] },
  { "name": "Cid", "components": [ { "type": "Animator", "controller": "c" } ] } ] })");
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    EXPECT_EQ(run(), 1);
    // Seven misses fold into four problems, one for each place in the data. Body/Tail is missing
    // twice, so its line names Bob and adds 1 more animator; Body/Wing is missing three times, so
    // its line names Ann and adds 2 more.
    EXPECT_EQ(out.str(),
              "assets/a.json:3: /clips/wave/tracks/0/part: no part \"Body/Arm\" below /Cid in "
              "scenes/Splash.json\n"
              "assets/a.json:4: /clips/wave/tracks/1/part: no part \"Body/Tail\" below /Bob in "
              "scenes/Splash.json (and below 1 more animator)\n"
              "assets/a.json:7: /animators/c/layers/1/mask/0: no part \"Body/Arm\" below /Cid in "
              "scenes/Splash.json\n"
              "assets/a.json:7: /animators/c/layers/1/mask/1: no part \"Body/Wing\" below /Ann in "
              "scenes/Splash.json (and below 2 more animators)\n"
              "4 problems in 1 scene file and 1 asset file\n");
}

// Two controllers: "arm" fits the character below, "tail" moves a part it does not have.
constexpr const char* kControllers = R"({
  "clips": { "wave": { "length": 1, "tracks": [ { "part": "Body/Arm", "position": [[0, 1, 0, 0]] } ] },
             "wag": { "length": 1, "tracks": [ { "part": "Body/Tail", "position": [[0, 1, 0, 0]] } ] } },
  "animators": {
    "arm": { "parameters": { "Go": "trigger", "Run": "bool", "Speed": "float", "idleTrigger": "trigger" },
             "layers": [ { "name": "Base", "entry": "Wave", "states": { "Wave": { "clip": "wave" } } },
                         { "name": "Upper", "states": { "Up": { "clip": "wave" } } } ] },
    "arm2": { "parameters": { "Go": "trigger" },
              "layers": [ { "name": "Base", "entry": "Wave", "states": { "Wave": { "clip": "wave" } } } ] },
    "tail": { "parameters": { "Go": "trigger" },
              "layers": [ { "name": "Base", "entry": "Wag", "states": { "Wag": { "clip": "wag" } } } ] } },
  "materials": { "outfit/red": { "colors": { "top": [1, 0, 0, 1], "hat": [1, 0, 0, 1] } },
                 "outfit/blue": { "colors": { "top": [0, 0, 1, 1] } } } })";

// A cutscene that swaps /Ann's controller to "arm2" and then sets "Run".
constexpr const char* kCutscene = R"({ "timelines": { "t": { "duration": 2,
  "signals": [ { "time": 1, "calls": [
      { "target": "/Ann", "call": "ModelsAnimator.ChangeAnimator", "arg": { "asset": "arm2" } } ] } ],
  "animators": [ { "object": "/Ann", "keys": [ { "time": 1.5, "set": "Run", "value": true } ] } ] } } })";

// A scene of one character, /Ann (Animator "arm", its rig Body/Arm and two hair styles), and a
// button whose click makes `calls`.
std::string characterScene(const std::string& calls) {
    return R"({ "objects": [
  { "name": "Ann", "components": [ { "type": "Animator", "controller": "arm" },
        { "type": "ModelsAnimator" }, { "type": "CharacterLook" },
        { "type": "UIManager", "characterAnimator": "/Ann" }, { "type": "ShowOneChild" } ],
    "children": [ { "name": "Body", "children": [ { "name": "Arm" },
        { "name": "Head", "children": [ { "name": "HairShort" }, { "name": "HairBun" } ] } ] } ] },
  { "name": "Box", "components": [ { "type": "ModelsAnimator" } ] },
  { "name": "Go", "components": [ { "type": "Button", "onClick": [
)" + calls +
           R"( ] } ] } ] })";
}

// Controllers swapped in by event calls (scene lists and timeline signals) are checked like the
// scene's own: their parts, at the call; timeline keys against every controller it may run.
TEST_F(CheckCommandTest, ControllersThatEventCallsSwapInAreCheckedAtTheCall) {
    write("assets/a.json", kControllers);
    write("assets/t.json", kCutscene);
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    write("scenes/Splash.json", characterScene(R"(
      { "target": "/Ann", "call": "ModelsAnimator.ChangeAnimator", "arg": { "asset": "tail" } },
      { "target": "/Ann", "call": "Animator.controller", "arg": { "asset": "arm" } })"));
    EXPECT_EQ(run(), 1);
    // The key is reported once, naming "tail", although "arm2" from the cutscene's own signal
    // lacks "Run" as well. The problem with the parts is reported at the call, and the one with
    // the parameter at the key.
    EXPECT_EQ(out.str(),
              "assets/t.json:4: /timelines/t/animators/0/keys/0/set: timeline \"t\": controller "
              "\"tail\" has no parameter \"Run\" (swapped in by scenes/Splash.json:10)\n"
              "scenes/Splash.json:10: /objects/2/components/0/onClick/0: "
              "ModelsAnimator.ChangeAnimator: controller \"tail\" moves parts not below /Ann: "
              "\"Body/Tail\" (assets/a.json:3)\n"
              "2 problems in 1 scene file and 2 asset files\n");

    // Swaps to controllers that fit, from the scene and from the signal: nothing to report
    // (the signal's "arm2" has no "Run", but the key sets it).
    write("scenes/Splash.json",
          characterScene(
              R"({ "target": "/Ann", "call": "Animator.controller", "arg": { "asset": "arm" } })"));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(out.str(),
              "assets/t.json:4: /timelines/t/animators/0/keys/0/set: timeline \"t\": controller "
              "\"arm2\" has no parameter \"Run\" (swapped in by assets/t.json:2)\n"
              "1 problem in 1 scene file and 2 asset files\n");
}

// What other event calls name is checked against what they reach: parameters, states and layers
// against every controller the Animator may run, outfits, hair styles, caps and looks against the
// character.
TEST_F(CheckCommandTest, WhatEventCallsNameMustBeThereWhenTheyRun) {
    write("assets/a.json", kControllers);
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    // `arg` is pasted into the scene as JSON, so a string argument carries its own quotes.
    struct Row {
        const char* call;     // "Type.op", to /Ann
        const char* arg;      // JSON, or "" for none
        const char* problem;  // "" when clean
        // Rows that leave this out act on /Ann. The last row names /Box to reach an object without
        // an Animator.
        const char* target = "/Ann";
    };
    // Good and bad uses stand side by side. "Up" exists in controller "arm", but in layer 1, while
    // Play looks in layer 0. Layers count from 0, so of the two layers 1 is valid and 2 is the
    // first past the end. "Run" exists but as a bool, so a trigger call on it fails for its kind,
    // not its name. Hiding the cap needs no cap below the character; showing it does.
    const Row rows[] = {
        {"Animator.SetTrigger", R"("Go")", ""},
        {"Animator.SetTrigger", R"("Jump")",
         "Animator.SetTrigger: controller \"arm\" has no parameter \"Jump\""},
        {"Animator.ResetTrigger", R"("Run")",
         "Animator.ResetTrigger: parameter \"Run\" of controller \"arm\" is a bool, not a trigger"},
        {"Animator.Play", R"("Up")",
         "Animator.Play: controller \"arm\" has no state \"Up\" in layer 0"},
        {"ModelsAnimator.Animationtrue", R"("Go")", ""},
        {"ModelsAnimator.Animationfalse", R"("Speed")",
         "ModelsAnimator.Animationfalse: parameter \"Speed\" of controller \"arm\" is a float, not "
         "a "
         "bool"},
        {"ModelsAnimator.weightChange_true", "1", ""},
        {"ModelsAnimator.weightChange_false", "2",
         "ModelsAnimator.weightChange_false: controller \"arm\" has no layer 2 (it has 2)"},
        {"UIManager.TriggerIdle", "", ""},
        {"UIManager.TriggerBow", "",
         "UIManager.TriggerBow: controller \"arm\" has no parameter \"bowTrigger\""},
        {"CharacterLook.Wear", R"({ "asset": "outfit/blue" })", ""},
        {"CharacterLook.Wear", R"({ "asset": "outfit/red" })",
         "CharacterLook.Wear: outfit \"outfit/red\" has a colour \"hat\" that no part takes "
         "(skin, hair, top, sleeve, bottom, legs, shoes)"},
        {"CharacterLook.SetHairStyle", R"("HairBun")", ""},
        {"CharacterLook.SetHairStyle", R"("")", ""},
        {"CharacterLook.SetHairStyle", R"("HairLong")",
         "CharacterLook.SetHairStyle: no hair style \"HairLong\" below /Ann (it has HairShort, "
         "HairBun)"},
        {"CharacterLook.ShowCap", "false", ""},
        {"CharacterLook.ShowCap", "true", "CharacterLook.ShowCap: no PoliceCap below /Ann to show"},
        {"ShowOneChild.Show", R"("Body")", ""},
        {"ShowOneChild.Show", R"("Looks")",
         "ShowOneChild.Show: /Ann has no child \"Looks\" to show (it has Body)"},
        // At run time this does nothing at all.
        {"ModelsAnimator.ChangeAnimator", R"({ "asset": "arm" })",
         "ModelsAnimator.ChangeAnimator: /Box has no Animator", "/Box"},
    };
    for (const Row& r : rows) {
        // A row without an argument leaves the whole "arg" key out instead of writing an empty
        // value, which wouldn't be valid JSON.
        const std::string arg = *r.arg != '\0' ? std::string(", \"arg\": ") + r.arg : "";
        write("scenes/Splash.json",
              characterScene(
                  fmt::format(R"({{ "target": "{}", "call": "{}"{} }})", r.target, r.call, arg)));
        // The checks below are the same source lines for each row; the trace adds the call and its
        // argument to a failure so that the row can be told.
        SCOPED_TRACE(std::string(r.call) + " " + r.arg);
        if (*r.problem == '\0') {
            EXPECT_EQ(run(), 0) << out.str();
            continue;
        }
        EXPECT_EQ(run(), 1);
        // The whole report is compared, so a row also fails if its call raises a second problem
        // beside the expected one.
        EXPECT_EQ(out.str(),
                  std::string("scenes/Splash.json:9: /objects/2/components/0/onClick/0: ") +
                      r.problem + "\n1 problem in 1 scene file and 1 asset file\n");
    }
}

// A component whose own hooks set parameters (a door's "open") is checked where it is written.
TEST_F(CheckCommandTest, ComponentsThatSetParametersThemselvesAreCheckedAtTheComponent) {
    // The two controllers differ only in the name of their bool: "open" is the one DoorAnimate
    // sets, and "DOOR" leaves the second door without it.
    write("assets/a.json", R"({ "animators": { "door/slide": { "parameters": { "open": "bool" } },
                               "door/swing": { "parameters": { "DOOR": "bool" } } } })");
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    write("scenes/Splash.json", R"({ "objects": [
  { "name": "Slide", "components": [ { "type": "Animator", "controller": "door/slide" } ] },
  { "name": "Swing", "components": [ { "type": "Animator", "controller": "door/swing" } ] },
  { "name": "ZoneA", "components": [ { "type": "DoorAnimate", "Door": "/Slide" }, { "type": "BoxCollider", "isTrigger": true } ] },
  { "name": "ZoneB", "components": [ { "type": "DoorAnimate", "Door": "/Swing" }, { "type": "BoxCollider", "isTrigger": true } ] } ] })");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(out.str(),
              "scenes/Splash.json:5: /objects/3/components/0: DoorAnimate: controller "
              "\"door/swing\" has no parameter \"open\"\n"
              "1 problem in 1 scene file and 1 asset file\n");
}

// The level controller's animator calls act on whichever player is current: the scene's, the
// second of Players after SetNewPlayer, and each object a ChangePlayer call (in a scene list or a
// cutscene signal) puts in its place.
TEST_F(CheckCommandTest, TheLevelControllersAnimatorCallsAreCheckedOnEveryPlayerItMaySwitchTo) {
    write("assets/a.json", kControllers);
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    // `expected` holds the full problem line with its file name and final line break, because the
    // path and line differ between rows.
    struct Row {
        const char* calls;             // the button's, one a line from line 7
        const char* expected;          // "" when clean
        const char* signal = nullptr;  // a call of the cutscene "t"
    };
    // Ann runs "arm", which has "Run"; Bob runs "arm2", which doesn't; Car has no Animator. The
    // first row stays with Ann and is clean. The second brings in Bob with SetNewPlayer. In the
    // third the switch to Car comes after animFalse in the list, yet animFalse is still checked
    // against Car. In the last the switch to Bob comes from the cutscene.
    const Row rows[] = {
        {R"({ "target": "/Managers", "call": "GameManager.animTrue", "arg": "Run" })", ""},
        {R"({ "target": "/Managers", "call": "GameManager.SetNewPlayer" },
      { "target": "/Managers", "call": "GameManager.runAnim", "arg": true })",
         "scenes/Splash.json:8: /objects/4/components/0/onClick/1: GameManager.runAnim: "
         "controller \"arm2\" has no parameter \"Run\" on /Bob (put there by "
         "scenes/Splash.json:7)\n"},
        {R"({ "target": "/Managers", "call": "GameManager.animFalse", "arg": "Run" },
      { "target": "/Managers", "call": "GameManager.ChangePlayer", "arg": { "ref": "/Car" } })",
         "scenes/Splash.json:7: /objects/4/components/0/onClick/0: GameManager.animFalse: /Car "
         "has no Animator (put there by scenes/Splash.json:8)\n"},
        {R"({ "target": "/Managers", "call": "GameManager.HorserunAnim", "arg": false })",
         "scenes/Splash.json:7: /objects/4/components/0/onClick/0: GameManager.HorserunAnim: "
         "controller \"arm2\" has no parameter \"Run\" on /Bob (put there by assets/t.json:2)\n",
         R"({ "target": "/Managers", "call": "GameManager.ChangePlayer", "arg": { "ref": "/Bob" } })"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.calls);
        // A cutscene left by an earlier row would go on switching the player in this one. Removing
        // a file that isn't there is no error, so the first pass needs no special case.
        std::filesystem::remove(dir / "assets/t.json");
        if (r.signal != nullptr)
            write("assets/t.json", std::string(R"({ "timelines": { "t": { "duration": 2,
  "signals": [ { "time": 1, "calls": [ )") +
                                       r.signal + " ] } ] } } }");
        write("scenes/Splash.json", std::string(R"({ "objects": [
  { "name": "Managers", "components": [ { "type": "GameManager", "player": "/Ann", "Players": [ "/Ann", "/Bob" ] } ] },
  { "name": "Ann", "components": [ { "type": "Animator", "controller": "arm" } ], "children": [ { "name": "Body", "children": [ { "name": "Arm" } ] } ] },
  { "name": "Bob", "components": [ { "type": "Animator", "controller": "arm2" } ], "children": [ { "name": "Body", "children": [ { "name": "Arm" } ] } ] },
  { "name": "Car" },
  { "name": "Go", "components": [ { "type": "Button", "onClick": [
      )") + r.calls + " ] } ] } ] }");
        // a.json is there for each row and t.json only with a signal, so the summary says "1 asset
        // file" or "2 asset files".
        const int files = r.signal != nullptr ? 2 : 1;
        if (*r.expected == '\0') {
            EXPECT_EQ(run(), 0) << out.str();
            continue;
        }
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(out.str(), fmt::format("{}1 problem in 1 scene file and {} asset file{}\n",
                                         r.expected, files, files == 1 ? "" : "s"));
    }
}

// What components find for themselves when they run (the dialogue panel's Animator, a swimmer's
// own), what the scene's field values pick (a child to show, a quiz's buttons) and the cutscene
// a PlayFromTimelines call picks are checked where the scene writes them.
TEST_F(CheckCommandTest, WhatComponentsFindAndFieldValuesPickAreChecked) {
    // "panel" has only "Shut" and "buttons" only "On", and neither lists any layers. Each row that
    // expects a missing parameter asks for a name outside its controller's single one.
    write("assets/a.json", R"({ "animators": { "panel": { "parameters": { "Shut": "bool" } },
                                             "buttons": { "parameters": { "On": "bool" } } },
  "timelines": { "t/a": { "duration": 1 }, "t/b": { "duration": 1 } } })");
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    // `expected` leaves out the file and line of the first problem, since the loop adds them; a
    // second problem in the same row has to spell out its own.
    struct Row {
        const char* component;  // on /Ann, line 3
        const char* expected;   // "" when clean
        int problems = 1;
    };
    // A button that plays the cutscene `arg` picks, beside a manager of two.
    std::vector<std::string> plays;
    // Returns a pointer into a string kept in `plays`, because a row stores only a const char* and
    // the formatted text must outlive this call. `arg` is JSON, so it may be a number or a quoted
    // name.
    const auto kPlay = [&](const char* arg) {
        plays.push_back(fmt::format(R"({{ "type": "Button", "onClick": [
      {{ "target": "/Ann", "call": "TimelineManager.PlayFromTimelines", "arg": {} }} ] }},
    {{ "type": "TimelineManager", "Custscens": [ "t/a", "t/b" ] }})",
                                    arg));
        return plays.back().c_str();
    };
    // This has to come before the rows are built: growing the vector would invalidate the pointers
    // already handed out. Four rows use kPlay, so room for 8 is enough; with more than 8 the
    // number has to be raised.
    plays.reserve(8);
    // The cutscene rows count from 0: with two Custscens, 1 picks "t/b" and is clean, 2 is the
    // first past the end, and the name Level1Kitchen stands for 2 and fails in the same way. Past
    // the end the last cutscene plays, while a negative number plays nothing, so the two messages
    // differ. PrisonerCapture fails twice, once for /Ann without an Animator and once for a panel
    // without layer 2.
    const Row rows[] = {
        {R"({ "type": "ShowOneChild", "shown": "Body" })", ""},
        {R"({ "type": "ShowOneChild", "shown": "Looks" })",
         "/objects/0/components/0/shown: ShowOneChild.shown: /Ann has no child \"Looks\" to show "
         "(it has Body)"},
        {R"({ "type": "Button", "onClick": [
      { "target": "/Ann", "call": "ExercisePolice.OnButtonPistol" } ] },
    { "type": "ExercisePolice", "Player": "/Buttons", "PoliceMens": [ "/Panel" ] })",
         "/objects/0/components/0/onClick/0: ExercisePolice.OnButtonPistol: controller "
         "\"buttons\" has no parameter \"Pistol\"\n"
         "scenes/Splash.json:4: /objects/0/components/0/onClick/0: ExercisePolice.OnButtonPistol: "
         "controller \"panel\" has no parameter \"Pistol\"",
         2},
        {R"({ "type": "PrisonerCapture", "PolicePlayer": "/Panel" })",
         "/objects/0/components/0: PrisonerCapture: /Ann has no Animator\n"
         "scenes/Splash.json:3: /objects/0/components/0: PrisonerCapture: controller \"panel\" has "
         "no layer 2 (it has 1)",
         2},
        {R"({ "type": "ActivityManager", "Activities": "/Ann" })",
         "/objects/0/components/0/Activities: ActivityManager.Activities: /Ann/Body (index 0) has "
         "no Activity: it would show as a level that never starts"},
        {R"({ "type": "DialogueManager", "DialoguePanel": "/Panel" })",
         "/objects/0/components/0: DialogueManager: controller \"panel\" has no parameter "
         "\"Open\""},
        {R"({ "type": "DialogueManager", "DialoguePanel": "/Ann" })",
         "/objects/0/components/0: DialogueManager: /Ann has no Animator"},
        {R"({ "type": "Quizz", "QuizButtons": "/Panel", "Quiz2Buttons": "/Buttons" })",
         "/objects/0/components/0: Quizz: controller \"panel\" has no parameter \"On\"\n"
         "scenes/Splash.json:3: /objects/0/components/0: Quizz: controller \"buttons\" has no "
         "parameter \"on2\"",
         2},
        {R"({ "type": "Button", "onClick": [
      { "target": "/Ann", "call": "SwimmingController.SwimmingOnButton" } ] },
    { "type": "SwimmingController" })",
         "/objects/0/components/0/onClick/0: SwimmingController.SwimmingOnButton: /Ann has no "
         "Animator"},
        {kPlay("1"), ""},
        {kPlay("2"),
         "/objects/0/components/0/onClick/0: TimelineManager.PlayFromTimelines: cutscene 2 is "
         "past the end of the 2 Custscens of /Ann: the last one, \"t/b\", plays"},
        {kPlay(R"("Level1Kitchen")"),
         "/objects/0/components/0/onClick/0: TimelineManager.PlayFromTimelines: cutscene "
         "Level1Kitchen (2) is past the end of the 2 Custscens of /Ann: the last one, \"t/b\", "
         "plays"},
        {kPlay("-1"),
         "/objects/0/components/0/onClick/0: TimelineManager.PlayFromTimelines: cutscene -1 is "
         "negative: nothing plays"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.component);
        write("scenes/Splash.json", std::string(R"({ "objects": [
  { "name": "Ann", "components": [
    )") + r.component + R"( ],
    "children": [ { "name": "Body" } ] },
  { "name": "Panel", "components": [ { "type": "Animator", "controller": "panel" } ] },
  { "name": "Buttons", "components": [ { "type": "Animator", "controller": "buttons" } ] } ] })");
        if (*r.expected == '\0') {
            EXPECT_EQ(run(), 0) << out.str();
            continue;
        }
        EXPECT_EQ(run(), 1);
        const std::string line = std::strchr(r.component, '\n') != nullptr ? "4" : "3";
        EXPECT_EQ(out.str(), fmt::format("scenes/Splash.json:{}: {}\n{} problem{} in 1 scene "
                                         "file and 1 asset file\n",
                                         line, r.expected, r.problems, r.problems > 1 ? "s" : ""));
    }
}

// A scene's own timeline plays in that scene only: its objects, keys and signal calls are
// checked there, not against the other scenes' objects.
TEST_F(CheckCommandTest, AScenesOwnTimelinesAreCheckedInThatScene) {
    write("assets/a.json", kControllers);
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    // /Other exists in this scene only. The timeline in Splash names it, so the report proves that
    // an object in another scene doesn't count.
    write("scenes/Menu.json", R"({ "objects": [ { "name": "Other" } ] })");
    // Each of the three parts holds one mistake: the activation names an object of the other
    // scene, the key sets "Jump", which controller "arm" lacks, and the signal asks for a child
    // "Looks" where /Ann has only Body. The paths start with /assets because the timeline is
    // written inside the scene file.
    write("scenes/Splash.json", R"({ "assets": { "timelines": { "local": { "duration": 2,
    "activation": [ { "object": "/Other", "from": 0, "to": 1 } ],
    "animators": [ { "object": "/Ann", "keys": [ { "time": 1, "set": "Jump" } ] } ],
    "signals": [ { "time": 1, "calls": [
      { "target": "/Ann", "call": "ShowOneChild.Show", "arg": "Looks" } ] } ] } } },
  "objects": [
  { "name": "Ann", "components": [ { "type": "Animator", "controller": "arm" }, { "type": "ShowOneChild" } ],
    "children": [ { "name": "Body", "children": [ { "name": "Arm" } ] } ] } ] })");
    // Menu.json is checked too but adds nothing. If the timeline were also held against that
    // scene, its /Ann would be missing there and the count would rise above 3.
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(
        out.str(),
        "scenes/Splash.json:2: /assets/timelines/local/activation/0/object: timeline \"local\": no "
        "object at \"/Other\" in scenes/Splash.json\n"
        "scenes/Splash.json:3: /assets/timelines/local/animators/0/keys/0/set: timeline "
        "\"local\": controller \"arm\" has no parameter \"Jump\"\n"
        "scenes/Splash.json:4: /assets/timelines/local/signals/0/calls/0: ShowOneChild.Show: "
        "/Ann has no child \"Looks\" to show (it has Body)\n"
        "3 problems in 2 scene files and 1 asset file\n");
}

// A zone hears who enters it only through a trigger collider of its own (or of a body's part),
// and knows the player by the tag "Player" on her collider's object.
TEST_F(CheckCommandTest, ZonesMustHaveATriggerColliderAndThePlayerHerTag) {
    write("config/settings.json", R"({ "firstScene": "Splash" })");
    struct Row {
        const char* zone;      // /Zone's components and children, line 4
        const char* player;    // /Ann's keys, line 3
        const char* expected;  // "" when clean
    };
    // The tag and the collider sit on the same object here, so this player passes and the row's
    // result depends on the zone alone.
    const char* tagged = R"("tag": "Player", "components": [ { "type": "CapsuleCollider" } ])";
    // The second row is clean because the trigger collider on the child Gate counts for a zone
    // with a RigidBody. A collider that isn't a trigger and no collider at all get different
    // messages. In the last two rows the zone is fine and the player varies: a collider without
    // the tag fails, while a child with both the tag and the collider passes.
    const Row rows[] = {
        {R"("components": [ { "type": "Trigger" }, { "type": "BoxCollider", "isTrigger": true } ])",
         tagged, ""},
        {R"("components": [ { "type": "RigidBody" }, { "type": "FinishLineScript" } ],
      "children": [ { "name": "Gate", "components": [ { "type": "BoxCollider", "isTrigger": true } ] } ])",
         tagged, ""},
        {R"("components": [ { "type": "Trigger" }, { "type": "BoxCollider" } ])", tagged,
         "scenes/Splash.json:4: /objects/2/components/0: Trigger: /Zone has no trigger collider "
         "(\"isTrigger\": true): what meets the zone bumps into it and never enters"},
        {R"("components": [ { "type": "DoorAnimate" } ])", tagged,
         "scenes/Splash.json:4: /objects/2/components/0: DoorAnimate: /Zone has no collider: "
         "nothing can enter the zone"},
        {R"("components": [ { "type": "Trigger" }, { "type": "BoxCollider", "isTrigger": true } ])",
         R"("components": [ { "type": "CapsuleCollider" } ])",
         "scenes/Splash.json:2: /objects/0/components/0/player: GameManager.player: /Ann has no "
         "collider on an object tagged \"Player\" (on it or below it): the zones never let the "
         "player in"},
        {R"("components": [ { "type": "Trigger" }, { "type": "BoxCollider", "isTrigger": true } ])",
         R"("children": [ { "name": "Body", "tag": "Player", "components": [ { "type": "CapsuleCollider" } ] } ])",
         ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.zone) + " / " + r.player);
        write("scenes/Splash.json", fmt::format(R"({{ "objects": [
  {{ "name": "Managers", "components": [ {{ "type": "GameManager", "player": "/Ann" }} ] }},
  {{ "name": "Ann", {} }},
  {{ "name": "Zone", {} }} ] }})",
                                                r.player, r.zone));
        if (*r.expected == '\0') {
            EXPECT_EQ(run(), 0) << out.str();
            continue;
        }
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(out.str(),
                  std::string(r.expected) + "\n1 problem in 1 scene file and 0 asset files\n");
    }
}

TEST_F(CheckCommandTest, AFolderWithNothingToCheckOrAnAssetFileForAFolderIsOneProblem) {
    struct Row {
        // Builds the folder for one row. It is a function because one case needs an empty folder
        // and the other a plain file where a folder belongs.
        std::function<void()> make;
        std::string expected;
    };
    const Row rows[] = {
        {[&] { std::filesystem::create_directories(dir / "scenes"); },
         "scenes: no scene files here\n1 problem in 0 scene files and 0 asset files\n"},
        {[&] {
             // Two sprites are named although no catalog can be loaded. The report still has a
             // single line, so an unusable assets folder isn't followed by a problem for each name
             // looked up in it.
             write("scenes/Splash.json",
                   R"({ "objects": [ { "name": "A", "components": [
                          { "type": "Image", "sprite": "ui/a" }, { "type": "Image", "sprite": "ui/b" } ] } ] })");
             // A file without an extension takes the place of the assets folder. This works only
             // because the loop has removed any folder of that name.
             write("assets", "not a folder");
         },
         "assets: is a file; the asset catalog is a folder of .json files\n"
         "1 problem in 0 scene files and 0 asset files\n"},
    };
    for (const Row& r : rows) {
        // Both paths are cleared so that a row sees only what its own `make` builds. remove_all
        // takes a file, a folder or a path that doesn't exist, which covers the first pass as
        // well.
        std::filesystem::remove_all(dir.path() / "scenes");
        std::filesystem::remove_all(dir.path() / "assets");
        r.make();
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(out.str(), r.expected);
    }
}

TEST_F(CheckCommandTest, ASettingsFileGivenForTheRunIsCheckedToo) {
    // No config/settings.json is written here, and the report below doesn't complain about that;
    // its one problem comes from the file passed to the command.
    write("scenes/Splash.json", R"({ "objects": [] })");
    // 1e999 is valid JSON but beyond the largest double, about 1.8e308. The number fills columns
    // 22 to 26 of the line, and the report gives the last of them.
    write("run.json", R"({"screen": {"width": 1e999}})");
    EXPECT_EQ(runCheckCommand(dir.path(), out, err, dir / "run.json"), 1);
    // A settings file passed in is named by its full path, unlike the content files, which are
    // named relative to the folder.
    EXPECT_EQ(out.str(), (dir / "run.json").string() +
                             ":1:26: number overflow parsing '1e999'\n"
                             "1 problem in 1 scene file and 0 asset files\n");
}

TEST_F(CheckCommandTest, AMissingFolderIsAProblem) {
    // The run can't go through run(), which passes the temp folder itself. "none" is never
    // created, and the message is looked for in `err` instead of the report.
    EXPECT_EQ(runCheckCommand(dir.path() / "none", out, err), 1);
    EXPECT_NE(err.str().find("is not a folder"), std::string::npos);
}

// The sources are tried in order of precedence, each one taken away before the next is expected to
// answer. An empty string as the option means that none was given.
TEST(ContentRoot, ComesFromTheOptionThenTheEnvironmentThenTheSourceTree) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    EXPECT_EQ(findContentRoot(dir.path().string()).path, dir.path());
    // The folder chosen must itself contain "scenes". This one is the scenes folder, which has no
    // such folder inside, so it is refused, and the error starts from the option's name to show
    // where the bad path came from.
    ContentRootChoice bad = findContentRoot((dir.path() / "scenes").string());
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find("--content: "), std::string::npos);
    // This changes the environment of the whole test process; the final 1 replaces a value that is
    // already set.
    setenv("LIFESIM_CONTENT_DIR", dir.path().c_str(), 1);
    EXPECT_EQ(findContentRoot("").path, dir.path());
    // Must come before the next lookup, which would otherwise find the temp folder again, and it
    // keeps the variable from reaching tests that run later in this process.
    unsetenv("LIFESIM_CONTENT_DIR");
    ContentRootChoice tree = findContentRoot("");
    // An ASSERT rather than an EXPECT, because the path checked next has meaning only if a root
    // was found; the error text is printed on failure.
    ASSERT_TRUE(tree.ok()) << tree.error;
    EXPECT_TRUE(std::filesystem::is_directory(tree.path / "scenes"));
}

}  // namespace
}  // namespace ls::test
