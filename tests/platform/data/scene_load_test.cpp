/*
 * Loads well-formed scenes through the scene loader and checks the live objects that result: field
 * values, references, prefab merging, assets, event calls and the order of component hooks. A
 * fixture registers a recording component, Witness, whose hooks append lines to a journal owned by
 * the fixture, so tests can compare the exact sequence of creation, start and destruction. Content
 * files are written first, then loaded either at once or asynchronously; an asynchronous load
 * moves on only as the test steps the world. Failed loads are covered too, and must leave the
 * active scene as it was.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/platform/data/content.h"

namespace ls::test {
namespace {

// Records its hooks, and what its fields held when it was created.
class Witness : public Component {
public:
    std::string label;
    Ref<GameObject> peer;
    // Static because the loader creates the components and a test has no chance to hand them
    // anything. It is shared by all instances, and null means nothing is recorded.
    static inline std::vector<std::string>* journal = nullptr;
    void awake() override {
        // Fields are read at the earliest hook, so a label or peer that was filled in too late
        // would be missing from the line. An empty peer adds no text, which also avoids following
        // a null reference.
        note("awake:" + label + (peer ? " peer=" + peer->path() : std::string()));
    }
    void start() override { note("start:" + label); }
    void onDestroy() override { note("destroy:" + label); }

private:
    static void note(std::string s) {
        // The check lets components outlive the journal; see the fixture's destructor.
        if (journal != nullptr) journal->push_back(std::move(s));
    }
};

// Sets up a fresh Content and journal for each test, with Witness registered beside the types that
// Content brings.
class SceneLoadTest : public ::testing::Test {
protected:
    SceneLoadTest() {
        // Has to happen before a load, because scene files refer to the type and its fields by
        // these strings.
        c.registry.add<Witness>("Witness")
            .field("label", &Witness::label)
            .field("peer", &Witness::peer);
        Witness::journal = &journal;
        logRecord::clear();
    }
    // Members are destroyed in reverse order, so the journal goes before c. Clearing the pointer
    // first means that a Witness destroyed along with c does not write to a dead vector.
    ~SceneLoadTest() override { Witness::journal = nullptr; }

    Content c;
    std::vector<std::string> journal;
};

// One large scene sets each supported kind of value on a Probe, and the values are then read from
// the object, through the by-name reader and by raising the event.
TEST_F(SceneLoadTest, EveryValueKindIsRead) {
    // Only the clip and the material come from the catalog; the sprite, animator and timeline are
    // in the scene's own assets section, so both sources are exercised by one component.
    c.write("assets/base.json", R"({ "audio": { "clip/a": { "length": 2 } },
        "materials": { "m": { "floats": { "_Rotation": 3 } } } })");
    c.write("scenes/Kinds.json", R"(// comments are allowed
{
  "name": "Kinds",
  "assets": {
    "sprites": { "ui/x": { "color": [1, 0, 0, 1] } },
    "animators": { "anim": { "parameters": { "Run": "bool" } } },
    "timelines": { "tl": { "duration": 4 } }
  },
  "objects": [
    { "name": "Hub", "components": [ { "type": "Target", "hits": 2 } ] },
    { "name": "P", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [
        { "type": "Probe", "flag": true, "count": -4, "ratio": 0.25, "precise": 1e-9,
          "label": "h\u00e9 \"q\"", "mood": "Busy", "offset": [1, 2], "place": [1, 2, 3],
          "tint": [0.1, 0.2, 0.3, 0.4], "other": "/Hub", "target": "/Hub#Target",
          "clip": "clip/a", "icon": "ui/x", "material": "m", "controller": "anim", "timeline": "tl",
          "onDone": [ { "target": "/P", "call": "Probe.Take", "arg": 3 },
                      { "target": "./Child", "call": "GameObject.SetActive", "arg": false },
                      { "target": "/P", "call": "Probe.Clip", "arg": { "asset": "clip/a" } },
                      { "target": "/P", "call": "Probe.Tgt", "arg": { "ref": "/Hub#Target" } } ],
          "numbers": [1, 2, 3], "others": ["/Hub", "./Child", null, "../Hub"], "words": ["a", "b"],
          "clamped": 7 },
        { "type": "Probe", "mood": 7, "enabled": false, "target": null, "clip": null } ],
      "children": [ { "name": "Child", "active": false } ] }
  ]
})");
    // The catalog has to be loaded before the scene, or "clip/a" and "m" would be unknown assets.
    ASSERT_TRUE(c.scenes.loadCatalog().empty());
    // The streamed log entry is evaluated only when the assertion fails, so back() is not called
    // on the log of a successful load.
    ASSERT_TRUE(c.scenes.loadSceneNow("Kinds")) << logRecord::entries().back().text;
    GameObject& p = c.find("/P");
    // The object has two Probes; this is the first in file order, the one with the values set.
    Probe& probe = *p.getComponent<Probe>();
    EXPECT_TRUE(probe.flag);
    EXPECT_EQ(probe.count, -4);
    EXPECT_FLOAT_EQ(probe.ratio, 0.25f);
    EXPECT_DOUBLE_EQ(probe.precise, 1e-9);
    EXPECT_EQ(probe.label, "h\xc3\xa9 \"q\"");
    EXPECT_EQ(probe.mood, Mood::Busy);
    EXPECT_EQ(probe.offset, glm::vec2(1, 2));
    EXPECT_EQ(probe.place, glm::vec3(1, 2, 3));
    EXPECT_EQ(probe.tint, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(probe.other.get(), &c.find("/Hub"));
    EXPECT_EQ(probe.target->hits, 2);
    // The file asks for 7 and the probe reports 1, so the value is limited on its way in, not
    // rejected.
    EXPECT_FLOAT_EQ(probe.clamped(), 1.0f);
    EXPECT_EQ(probe.numbers, (std::vector<int>{1, 2, 3}));
    // Four, not three: a null in a list keeps its place as an empty reference. Fatal, because the
    // elements are indexed below.
    ASSERT_EQ(probe.others.size(), 4u);
    EXPECT_EQ(probe.others[1].get(), &c.find("/P/Child"));
    EXPECT_FALSE(probe.others[2]);
    EXPECT_EQ(probe.others[3].get(), &c.find("/Hub"));  // a root's sibling root
    EXPECT_EQ(probe.words, (std::vector<std::string>{"a", "b"}));
    // Assets from the catalog and from the scene's own section.
    EXPECT_EQ(probe.clip, c.scenes.assets().audio("clip/a"));
    EXPECT_EQ(probe.icon->color, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(probe.material->floats.at("_Rotation"), 3.0f);
    EXPECT_EQ(probe.controller->parameters.at(0).name, "Run");
    EXPECT_DOUBLE_EQ(probe.timeline->duration, 4.0);
    // Read back by name, as a scenario does.
    EXPECT_EQ(c.read("/P", "Probe.clip"), "clip/a");
    // The file says "/Hub#Target", but a component reference reads back as the path of its object
    // alone.
    EXPECT_EQ(c.read("/P", "Probe.target"), "/Hub");
    EXPECT_EQ(c.read("/P", "Probe.mood"), "Busy");
    EXPECT_EQ(c.read("/P", "Probe.place"), "[1, 2, 3]");
    // Relative paths read back as absolute ones: "./Child" on /P becomes /P/Child.
    EXPECT_EQ(c.read("/P", "Probe.others"), "[/Hub, /P/Child, null, /Hub]");
    // Object keys.
    EXPECT_EQ(p.tag(), "Player");
    EXPECT_NEAR(p.transform().position().y, 2.0f, 1e-5);
    EXPECT_NEAR(p.transform().forward().x, 1.0f, 1e-5);  // 90 about Y turns +Z to +X
    EXPECT_EQ(p.transform().localScale(), glm::vec3(2));
    EXPECT_FALSE(c.find("/P/Child").activeSelf());
    // The second probe: an enumeration by number, disabled, nulls.
    Probe& second = *p.getComponents<Probe>()[1];
    EXPECT_EQ(second.mood, Mood::Cross);
    EXPECT_FALSE(second.enabled());
    EXPECT_FALSE(second.target);
    // The event list was bound in order, with descriptions naming target and call.
    ASSERT_EQ(probe.onDone.persistentCallCount(), 4u);
    EXPECT_EQ(probe.onDone.persistentCallDescription(0), "/P Probe.Take");
    // Child was loaded inactive, so it is switched on first; otherwise the event's
    // SetActive(false) would change nothing and the last check would prove nothing.
    c.find("/P/Child").setActive(true);
    probe.onDone.raise();
    // Three entries for four calls: the SetActive call goes to Child and leaves no trace on the
    // probe.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Take(int 3)", "Clip(clip/a)", "Tgt(/Hub)"}));
    EXPECT_FALSE(c.find("/P/Child").activeSelf());
}

// Loads the same prefab twice, once bare and once with keys of its own. Single values such as name
// and position are replaced, keys not given such as tag are inherited, and lists are appended to.
TEST_F(SceneLoadTest, PrefabKeysApplyOverThePrefab) {
    c.write("scenes/prefabs/mother.json", R"({
  "name": "Mother", "tag": "Mom", "position": [1, 1, 1],
  "components": [ { "type": "Witness", "label": "prefab", "peer": "./Hand" } ],
  "children": [ { "name": "Hand" } ]
})");
    c.write("scenes/Home.json", R"({ "objects": [
  { "prefab": "prefabs/mother.json" },
  { "prefab": "prefabs/mother.json", "name": "Player", "position": [0, 0, 5], "active": true,
    "components": [ { "type": "Witness", "label": "extra", "peer": "./Bag" } ],
    "children": [ { "name": "Bag" } ] }
] })");
    ASSERT_TRUE(c.scenes.loadSceneNow("Home"));
    GameObject& plain = c.find("/Mother");
    EXPECT_EQ(plain.tag(), "Mom");
    EXPECT_EQ(plain.transform().localPosition(), glm::vec3(1));
    GameObject& player = c.find("/Player");
    EXPECT_EQ(player.tag(), "Mom");
    EXPECT_EQ(player.transform().localPosition(), glm::vec3(0, 0, 5));
    // The prefab's components first, then the entry's; the prefab's children, then the entry's.
    auto witnesses = player.getComponents<Witness>();
    ASSERT_EQ(witnesses.size(), 2u);
    EXPECT_EQ(witnesses[0]->label, "prefab");
    EXPECT_EQ(witnesses[1]->label, "extra");
    ASSERT_EQ(player.childCount(), 2u);
    EXPECT_EQ(player.child(0).name(), "Hand");
    EXPECT_EQ(player.child(1).name(), "Bag");
    // Relative paths in the prefab resolve from each copy.
    EXPECT_EQ(witnesses[0]->peer.get(), &player.child(0));
    EXPECT_EQ(plain.getComponent<Witness>()->peer.get(), &plain.child(0));
}

// One and Two refer to each other, so whichever is created first needs an object that comes later
// or earlier in the file. Both awake lines show a bound peer, which works only if references are
// resolved after the objects exist and before the first awake.
TEST_F(SceneLoadTest, AllComponentsAreCreatedWithTheirValuesBeforeAnyStarts) {
    c.write("scenes/A.json", R"({ "objects": [
  { "name": "One", "components": [ { "type": "Witness", "label": "one", "peer": "/Two" } ] },
  { "name": "Two", "components": [ { "type": "Witness", "label": "two", "peer": "/One" } ] },
  { "name": "Off", "active": false, "components": [ { "type": "Witness", "label": "off" } ] }
] })");
    ASSERT_TRUE(c.scenes.loadSceneNow("A"));
    c.world.step();
    // Off is inactive, so neither its awake nor its start is recorded.
    EXPECT_EQ(journal, (std::vector<std::string>{"awake:one peer=/Two", "awake:two peer=/One",
                                                 "start:one", "start:two"}));
    EXPECT_EQ(c.scenes.activeSceneName(), "A");
}

TEST_F(SceneLoadTest, AnAsyncLoadReportsProgressAcrossFramesAndSwapsAtAFrameStart) {
    c.write("scenes/A.json", R"({ "objects": [
  { "name": "Keeper", "components": [ { "type": "Witness", "label": "keeper" } ] },
  { "name": "Old", "components": [ { "type": "Witness", "label": "old" } ] } ] })");
    c.write("scenes/B.json", R"({ "objects": [
  { "name": "New", "components": [ { "type": "Witness", "label": "new", "peer": "/Keeper" } ] } ] })");
    ASSERT_TRUE(c.scenes.loadSceneNow("A"));
    c.world.step();
    // Keeper is taken out of the coming teardown, and the new scene refers to it by path although
    // B.json does not define it.
    c.world.keepAcrossLoads(c.find("/Keeper"));
    Ref<GameObject> old(&c.find("/Old"));
    // Drops the lines from loading A, so that only the swap is compared.
    journal.clear();

    auto op = c.scenes.loadSceneAsync("B");
    // The first value is taken before a frame has run; the loop then adds one per frame.
    std::vector<float> progress{op->progress()};
    int frames = 0;
    // The limit of 10 frames turns a load that never finishes into a failed test instead of a
    // hang.
    while (!op->isDone() && frames < 10) {
        c.world.step();
        ++frames;
        progress.push_back(op->progress());
        if (!op->isDone()) {
            // Until the operation is done the old scene has to stay the active one.
            EXPECT_EQ(c.scenes.activeSceneName(), "A");
        }
    }
    // Four values for three frames: 0 before stepping, then 0.5, 0.9 and 1.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f, 0.9f, 1.0f}));
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(c.scenes.activeSceneName(), "B");
    // Swapped at the start of the last frame: the old scene torn down, then the new one created
    // and started in that same frame.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"destroy:old", "awake:new peer=/Keeper", "start:new"}));
    // The reference was taken while Old was alive and has to turn empty when it is destroyed, not
    // dangle.
    EXPECT_FALSE(old);
    EXPECT_EQ(c.world.find("/Old"), nullptr);
    EXPECT_NE(c.world.find("/Keeper"), nullptr);
}

// Runs through several kinds of failure in a row against one live scene, then a success that
// clears the recorded failure.
TEST_F(SceneLoadTest, AnUnknownOrBrokenSceneLeavesTheGameWhereItIs) {
    c.write("scenes/A.json", R"({ "objects": [ { "name": "Stay" } ] })");
    c.write("scenes/Broken.json", "{ \"objects\": [ { \"name\": 3 } ] }");
    ASSERT_TRUE(c.scenes.loadSceneNow("A"));
    auto unknown = c.scenes.loadSceneAsync("Nowhere");
    // A missing file is known at once, so the operation is already finished without a frame being
    // stepped.
    EXPECT_TRUE(unknown->isDone());
    EXPECT_TRUE(unknown->failed());
    // contains takes the level by pointer, so it needs a named object.
    const LogLevel error = LogLevel::Error;
    EXPECT_TRUE(logRecord::contains(
        "scene \"Nowhere\" not loaded: no scene file scenes/Nowhere.json", &error));

    auto broken = c.scenes.loadSceneAsync("Broken");
    // One frame more than the three a successful load takes in the progress test.
    for (int i = 0; i < 4; ++i) c.world.step();
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(broken->failed());
    // The operation's own error has no prefix with the scene's name; loadFailure below has it.
    EXPECT_EQ(broken->error(), "scenes/Broken.json:1: /objects/0/name: expected a name, found 3");
    EXPECT_EQ(c.scenes.activeSceneName(), "A");
    EXPECT_NE(c.world.find("/Stay"), nullptr);
    // Kept for whoever shows the game, until a later load succeeds.
    EXPECT_EQ(c.scenes.loadFailure(),
              "scene \"Broken\" not loaded: scenes/Broken.json:1: /objects/0/name: expected a "
              "name, found 3");

    EXPECT_FALSE(c.scenes.loadSceneNow("../A"));
    EXPECT_EQ(c.scenes.activeSceneName(), "A");
    // Loading the scene that is already active is allowed, and counts as the success that empties
    // loadFailure.
    auto again = c.scenes.loadSceneAsync("A");
    for (int i = 0; i < 4; ++i) c.world.step();
    EXPECT_TRUE(again->isDone() && !again->failed());
    EXPECT_EQ(c.scenes.loadFailure(), "");
}

// The active scene's name depends on how it was asked for: a mapped name wins over the file's
// "name", while a load by path takes the name from the file, here "Other".
TEST_F(SceneLoadTest, ScenariosCanMapANameToAFileAndFilesLoadByPath) {
    c.write("elsewhere/b.json", R"({ "name": "Other", "objects": [ { "name": "X" } ] })");
    c.scenes.mapScene("GamePlayScene 1", c.dir.path() / "elsewhere/b.json");
    auto op = c.scenes.loadSceneAsync("GamePlayScene 1");
    for (int i = 0; i < 3; ++i) c.world.step();
    EXPECT_TRUE(op->isDone() && !op->failed());
    EXPECT_EQ(c.scenes.activeSceneName(), "GamePlayScene 1");
    ASSERT_TRUE(c.scenes.loadSceneNow((c.dir.path() / "elsewhere/b.json").string()));
    EXPECT_EQ(c.scenes.activeSceneName(), "Other");
}

// Both scenes name the same sky, "sky/day", but Night brings a material of that name with rotation
// 9 while the catalog's has 1. Loading Day afterwards must bring back 1, so a scene's own assets
// may not be written into the catalog.
TEST_F(SceneLoadTest, TheSceneSkyAndOwnAssetsShadowTheCatalogWhileItIsActive) {
    c.write("assets/sky.json", R"({ "materials": { "sky/day": { "floats": { "_Rotation": 1 } } },
        "audio": { "a": { "length": 1 } } })");
    c.write("scenes/Day.json", R"({ "sky": "sky/day", "objects": [] })");
    c.write("scenes/Night.json", R"({ "sky": "sky/day",
        "assets": { "materials": { "sky/day": { "floats": { "_Rotation": 9 } } } }, "objects": [] })");
    ASSERT_TRUE(c.scenes.loadCatalog().empty());
    ASSERT_TRUE(c.scenes.loadSceneNow("Night"));
    EXPECT_FLOAT_EQ(c.scenes.skyAtLoad()->floats.at("_Rotation"), 9.0f);
    EXPECT_FLOAT_EQ(c.scenes.assets().material("sky/day")->floats.at("_Rotation"), 9.0f);
    // Shadowing is by single name: the catalog's other assets stay reachable.
    EXPECT_NE(c.scenes.assets().audio("a"), nullptr);
    ASSERT_TRUE(c.scenes.loadSceneNow("Day"));
    EXPECT_FLOAT_EQ(c.scenes.skyAtLoad()->floats.at("_Rotation"), 1.0f);
    // Compares the references themselves, so both routes must give the same material and not an
    // equal copy.
    EXPECT_EQ(c.scenes.skyAtLoad(), c.scenes.assets().material("sky/day"));
}

// No frame is stepped here, so the awake line has to come from the instantiate call itself.
TEST_F(SceneLoadTest, APrefabInstancedIntoALiveSceneRunsItsHooksOnceWhole) {
    c.write("scenes/prefabs/pair.json", R"({ "name": "Pair",
        "components": [ { "type": "Witness", "label": "pair", "peer": "./B" } ],
        "children": [ { "name": "B" } ] })");
    c.write("scenes/A.json", R"({ "objects": [ { "name": "Root" } ] })");
    ASSERT_TRUE(c.scenes.loadSceneNow("A"));
    // The last argument is the parent; the failing call at the end leaves it out.
    Result<GameObject*> copy =
        c.scenes.instantiatePrefab("prefabs/pair.json", c.world.activeScene(), &c.find("/Root"));
    ASSERT_TRUE(copy) << copy.error();
    EXPECT_EQ((*copy)->path(), "/Root/Pair");
    // The peer's full path /Root/Pair/B shows that the child existed and the copy was already
    // under its parent when awake ran.
    EXPECT_EQ(journal, (std::vector<std::string>{"awake:pair peer=/Root/Pair/B"}));
    EXPECT_FALSE(c.scenes.instantiatePrefab("prefabs/none.json", c.world.activeScene()));
}

TEST_F(SceneLoadTest, SignalCallsBindAgainstTheActiveSceneAtPlayTime) {
    c.write("scenes/A.json",
            R"({ "objects": [ { "name": "Hub", "components": [ { "type": "Target" } ] } ] })");
    ASSERT_TRUE(c.scenes.loadSceneNow("A"));
    auto call = nlohmann::json::parse(R"({ "target": "/Hub", "call": "Target.hits", "arg": 5 })");
    // The third argument says where the call was written. It is used only as the front of the
    // error text, as the failing case below shows.
    Result<EventCallback> cb = c.scenes.bindCall(call, nullptr, "assets/t.json:3");
    ASSERT_TRUE(cb) << cb.error();
    (*cb)();
    EXPECT_EQ(c.find("/Hub").getComponent<Target>()->hits, 5);
    auto bad = nlohmann::json::parse(R"({ "target": "/Gone", "call": "Target.hits", "arg": 5 })");
    // The missing object is reported when binding, before the callback could be invoked.
    EXPECT_EQ(c.scenes.bindCall(bad, nullptr, "assets/t.json:3").error(),
              "assets/t.json:3: /target: no object at \"/Gone\"");
}

}  // namespace
}  // namespace ls::test
