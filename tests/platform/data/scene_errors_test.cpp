/*
 * Feeds malformed JSON content to the scene loader and to the content checker, and compares the
 * complete error text each one gives. A table of small broken scenes drives one parameterised
 * test: each case is written to a Content directory, loaded by name, then checked again with
 * checkContent, and both routes have to give the same first error. Two further tests run
 * checkContent alone over several files and compare the full list of errors, including which
 * object references it accepts because some other scene or a prefab supplies the object.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/platform/data/content.h"

namespace ls::test {
namespace {

// One row of the table: a scene text and the error it has to cause. Adding a row adds a test,
// since the suite is instantiated from the array itself.
struct BadScene {
    // Doubles as the test's name once punctuation is replaced, so two rows must still differ after
    // that: "a b" and "a-b" would both become a_b and clash.
    const char* what;
    const char* text;      // scenes/Bad.json
    // The message has no "scene not loaded" prefix, because the checker's text is compared with it
    // as it stands. For example, "colour" sits on the third line, inside the first object, which
    // gives "scenes/Bad.json:3: /objects/0/colour: ...". Faults of the file as a whole, such as
    // trailing garbage, carry no pointer, and the faults inside a prefab name the prefab's file
    // instead of Bad.json.
    const char* expected;  // the whole error, file:line: pointer: message
};

// Every scene has /Hub (with a Target) to refer to; the fault is on a line of its own.
const BadScene kBadScenes[] = {
    {"trailing comma", R"({ "objects": [
  { "name": "A" },
] })",
     "scenes/Bad.json:3: /objects/1: syntax error while parsing value - unexpected ']'; "
     "expected '[', '{', or a literal"},
    {"trailing garbage", R"({ "objects": [] }
}")",
     "scenes/Bad.json:2: syntax error while parsing value - unexpected '}'; expected end of input"},
    {"not an object", "[]",
     "scenes/Bad.json:1: a scene file is a JSON object { \"name\", \"objects\", ... }"},
    {"unknown scene key", R"({ "objects": [],
  "sky_": "x" })",
     "scenes/Bad.json:2: /sky_: unknown key \"sky_\" (a scene has name, sky, assets, objects)"},
    {"unknown sky", R"({ "objects": [],
  "sky": "sky/none" })",
     "scenes/Bad.json:2: /sky: unknown material \"sky/none\""},
    {"unknown object key", R"({ "objects": [
  { "name": "A",
    "colour": 1 } ] })",
     "scenes/Bad.json:3: /objects/0/colour: unknown key \"colour\" (an object has name, tag, "
     "active, position, rotation, scale, prefab, components, children)"},
    {"missing name", R"({ "objects": [
  { "tag": "x" } ] })",
     "scenes/Bad.json:2: /objects/0: missing key \"name\""},
    {"bad position", R"({ "objects": [
  { "name": "A",
    "position": [1, 2] } ] })",
     "scenes/Bad.json:3: /objects/0/position: expected [x, y, z], found [1,2]"},
    {"unknown type", R"({ "objects": [ { "name": "A", "components": [
  { "type": "Nope" } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/type: unknown type \"Nope\""},
    {"missing type", R"({ "objects": [ { "name": "A", "components": [
  { "count": 1 } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0: missing key \"type\""},
    {"unknown field", R"({ "objects": [ { "name": "A", "components": [
  { "type": "Target",
    "hitz": 1 } ] } ] })",
     "scenes/Bad.json:3: /objects/0/components/0/hitz: unknown field \"hitz\" of Target (it has "
     "enabled, hits)"},
    {"wrong value type", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "count": "x" } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/count: expected an integer, found \"x\""},
    {"integer past 64 bits signed",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "count": 18446744073709551615 } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/count: integer out of range: "
     "18446744073709551615"},
    {"fraction for an int", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "count": 1.5 } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/count: expected an integer, found 1.5"},
    {"colour out of range", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "tint": [1, 2, 0, 1] } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/tint: colour parts are 0..1, found [1,2,0,1]"},
    {"enumeration name", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "mood": "Sleepy" } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/mood: \"Sleepy\" is not a name of Mood"},
    {"enumeration number", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "mood": 4 } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/mood: 4 is not a value of Mood"},
    {"unknown asset", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "clip": "music/none" } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/clip: unknown audio clip \"music/none\""},
    {"path to nothing", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "other": "/Hub/Nope" } ] }, { "name": "Hub" } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/other: no object at \"/Hub/Nope\""},
    {"relative path to nothing", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "other": "../Nope" } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/other: no object at \"../Nope\" from \"/A\""},
    {"not a path", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "other": "Hub" } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/other: \"Hub\" is not an object path: start it "
     "with \"/\", \"./\" or \"../\""},
    {"no such component", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "target": "/A" } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/target: \"/A\" has no Target component"},
    {"wrong #Type", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "target": "/A#Probe" } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/target: Probe is not a Target"},
    {"bad list element", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "others": ["./", "/Nope"] } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/others/1: no object at \"/Nope\""},
    {"unknown operation", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "onDone": [ { "target": "/A",
    "call": "Probe.Nope" } ] } ] } ] })",
     "scenes/Bad.json:3: /objects/0/components/0/onDone/0/call: unknown operation \"Probe.Nope\""},
    {"unknown call type", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "onDone": [ { "target": "/A", "call": "Foo.Bar" } ] } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/onDone/0/call: unknown type \"Foo\" in "
     "\"Foo.Bar\""},
    {"call without target", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "onDone": [ { "call": "Probe.Ping" } ] } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/onDone/0: missing key \"target\""},
    {"call target without the class",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "onDone": [ { "target": "/A", "call": "Target.hits", "arg": 1 } ] } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/onDone/0/target: \"/A\" has no Target component"},
    {"no overload for the argument",
     R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "onDone": [ { "target": "/A", "call": "Probe.OnlyFloat",
                "arg": "x" } ] } ] } ] })",
     "scenes/Bad.json:3: /objects/0/components/0/onDone/0/arg: Probe.OnlyFloat takes float, not "
     "\"x\""},
    {"argument ref to nothing", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "onDone": [ { "target": "/A", "call": "Probe.Obj", "arg": { "ref": "/Nope" } } ] } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/onDone/0/arg/ref: no object at \"/Nope\""},
    {"event list not an array", R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe",
  "onDone": { "target": "/A" } } ] } ] })",
     "scenes/Bad.json:2: /objects/0/components/0/onDone: expected an array of calls, found "
     "{\"target\":\"/A\"}"},
    {"missing prefab", R"({ "objects": [
  { "prefab": "prefabs/none.json" } ] })",
     "scenes/Bad.json:2: /objects/0/prefab: no prefab file scenes/prefabs/none.json"},
    {"error inside a prefab", R"({ "objects": [ { "prefab": "prefabs/bad.json" } ] })",
     "scenes/prefabs/bad.json:2: /components/0/type: unknown type \"Nope\""},
    {"prefab including itself", R"({ "objects": [ { "prefab": "prefabs/loop.json" } ] })",
     "scenes/prefabs/loop.json:1: /prefab: prefab \"prefabs/loop.json\" includes itself"},
    {"bad scene asset", R"({ "assets": { "audio": {
  "a": { "notes": "C4" } } }, "objects": [] })",
     "scenes/Bad.json:2: /assets/audio/a: missing key \"length\""},
};

// A case holds only pointers to string literals, so copies of it made by gtest stay valid for the
// whole run.
class SceneErrorsTest : public ::testing::TestWithParam<BadScene> {};

// Runs the loader first and the checker second on the same directory, so a message reworded in
// only one of them fails here.
TEST_P(SceneErrorsTest, IsRejectedNamingFileLineAndPointer) {
    Content c;
    // Both helper prefabs are written for each case, though few cases refer to them. The fault is
    // placed after the \n so that the reported line, 2, differs from the line where the file
    // starts.
    c.write("scenes/prefabs/bad.json",
            "{ \"name\": \"P\", \"components\": [\n { \"type\": \"Nope\" } ] }");
    // The shortest possible cycle: the file names itself as its own prefab. The loader has to
    // notice this and stop, since plain recursion would never end.
    c.write("scenes/prefabs/loop.json", R"({ "prefab": "prefabs/loop.json" })");
    // The file's base name is what loadSceneNow takes below: "Bad" stands for scenes/Bad.json.
    c.write("scenes/Bad.json", GetParam().text);
    logRecord::clear();
    Status s = c.scenes.loadSceneNow("Bad");
    // Fatal, because the error text compared next only means something for a failed load.
    ASSERT_FALSE(s);
    // The loader puts the scene's name in front of the message; the rest has to match to the last
    // character, so a change in wording means a change in the table.
    EXPECT_EQ(s.error, std::string("scene \"Bad\" not loaded: ") + GetParam().expected);
    // A failed load must leave nothing half built. In "path to nothing", for instance, the objects
    // A and Hub are both well formed and only the reference between them fails, yet neither may
    // appear in the active scene.
    EXPECT_EQ(c.world.activeScene().rootCount(), 0u);
    // A check finds the same first problem.
    CheckReport report = checkContent(c.registry, c.dir.path());
    // Guards front() below, which is undefined on an empty vector.
    ASSERT_FALSE(report.errors.empty());
    // Only the first error is compared. The checker also reads prefabs that no scene uses, as the
    // next test shows, so the two helper prefabs can add errors of their own after the one
    // expected here.
    EXPECT_EQ(report.errors.front().text(), GetParam().expected);
}

// The generator turns the case's description into the test's name, so a failure report says which
// scene broke instead of giving an index.
INSTANTIATE_TEST_SUITE_P(Cases, SceneErrorsTest, ::testing::ValuesIn(kBadScenes),
                         [](const ::testing::TestParamInfo<BadScene>& info) {
                             // A copy, because the loop below edits it in place.
                             std::string name = info.param.what;
                             for (char& ch : name) {
                                 // gtest accepts only letters, digits and underscores in these
                                 // names: "wrong #Type" becomes wrong__Type. The cast is needed
                                 // because std::isalnum is undefined for negative values, which a
                                 // plain char can hold.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST(SceneCheck, CollectsEveryProblemAndAcceptsReferencesToOtherScenesObjects) {
    Content c;
    // /Sound lives in Splash (kept across loads at run time): fine. The rest are errors.
    c.write("scenes/Menu.json", R"({ "objects": [
  { "name": "Button", "components": [
    { "type": "Probe", "target": "/Sound",
      "count": "x",
      "other": "/Nowhere",
      "onDone": [ { "target": "/Sound", "call": "Target.hits", "arg": 2 },
                  { "target": "/Sound", "call": "Target.Nope" } ] },
    { "type": "Nope" } ] } ] })");
    // No scene refers to this prefab, so its error can only be found if the checker reads the
    // prefab directory itself.
    c.write("scenes/prefabs/unused.json", R"({ "name": "U",
  "components": [ { "type": "Target", "bogus": 1 } ] })");
    c.write("scenes/Splash.json", R"({ "objects": [
  { "name": "Sound", "tag": "a", "components": [ { "type": "Target" } ],
    "tag": "b" } ] })");
    // Asset files go through the same check, and a value of the right type can still be out of
    // range, as the length of -1 is.
    c.write("assets/a.json", R"({ "audio": {
  "x": { "length": -1 } } })");
    CheckReport report = checkContent(c.registry, c.dir.path());
    std::vector<std::string> texts;
    // Flattened to text so that a mismatch prints readable messages and the comparison covers
    // file, line, pointer and wording at once.
    for (const DataError& e : report.errors) texts.push_back(e.text());
    // The whole list is compared, so an extra, missing or reordered error fails. The order is
    // asset files, then scenes, then prefabs, and within a file the order of the lines. Neither
    // use of /Sound as a target appears; of the second call only the operation is wrong.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "assets/a.json:2: /audio/x/length: must be at least 0, found -1",
                         "scenes/Menu.json:4: /objects/0/components/0/count: expected an integer, "
                         "found \"x\"",
                         "scenes/Menu.json:5: /objects/0/components/0/other: no object at "
                         "\"/Nowhere\"",
                         "scenes/Menu.json:7: /objects/0/components/0/onDone/1/call: unknown "
                         "operation \"Target.Nope\"",
                         "scenes/Menu.json:8: /objects/0/components/1/type: unknown type \"Nope\"",
                         "scenes/Splash.json:3: /objects/0/tag: key \"tag\" given twice in "
                         "one object",
                         "scenes/prefabs/unused.json:2: /components/0/bogus: unknown field "
                         "\"bogus\" of Target (it has enabled, hits)",
                     }));
    // Menu and Splash. The prefab is checked but not counted as a scene.
    EXPECT_EQ(report.sceneFiles, 2);
    EXPECT_EQ(report.assetFiles, 1);
}

// Timelines live in asset files and belong to no single scene, so their object paths are looked up
// across the scenes found on disk.
TEST(SceneCheck, TimelineTracksAndSignalsNameObjectsOfSomeScene) {
    Content c;
    // A level prefab's object counts; a typo in a track or a signal's target does not.
    c.write("scenes/prefabs/level.json", R"({ "name": "Level", "children": [ { "name": "Mother" } ] })");
    // The prefab entry gives no name, so the object takes "Level" from the prefab and its child
    // ends up at /Activities/Level/Mother. The checker has to expand prefabs before it can know
    // that path.
    c.write("scenes/Game.json", R"({ "objects": [
  { "name": "Activities", "children": [ { "prefab": "prefabs/level.json" } ] },
  { "name": "Camera", "components": [ { "type": "Target" } ] } ] })");
    // Activation tracks, moves and signal calls each hold one good path and one bad one, so each
    // kind of reference is proved both to be looked up and to accept what exists.
    c.write("assets/cutscenes.json", R"({ "timelines": { "cs/wake": {
  "duration": 2,
  "activation": [ { "object": "/Activities/Level/Mother", "from": 0, "to": 2 },
                  { "object": "/Activities/Level/Mothr", "from": 0, "to": 2 } ],
  "moves": [ { "object": "/Camera", "from": 0, "to": 2 },
             { "object": "/Cam", "from": 0, "to": 2 } ],
  "signals": [ { "time": 1, "calls": [ { "target": "/Camera#Target", "call": "Target.hits", "arg": 1 },
                                      { "target": "/Activities/Lvl", "call": "GameObject.SetActive", "arg": true } ] } ] } } })");
    CheckReport report = checkContent(c.registry, c.dir.path());
    std::vector<std::string> texts;
    for (const DataError& e : report.errors) texts.push_back(e.text());
    // The timeline's key contains a slash, which a JSON pointer writes as ~1, so cs/wake appears
    // as cs~1wake in the pointer but unescaped in the message. The wording ends in "in any scene",
    // unlike that for a reference within a scene file.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "assets/cutscenes.json:4: /timelines/cs~1wake/activation/1/object: "
                         "timeline \"cs/wake\": no object at \"/Activities/Level/Mothr\" in any scene",
                         "assets/cutscenes.json:6: /timelines/cs~1wake/moves/1/object: timeline "
                         "\"cs/wake\": no object at \"/Cam\" in any scene",
                         "assets/cutscenes.json:7: /timelines/cs~1wake/signals/0/calls/1/target: "
                         "timeline \"cs/wake\": no object at \"/Activities/Lvl\" in any scene",
                     }));
}

}  // namespace
}  // namespace ls::test
