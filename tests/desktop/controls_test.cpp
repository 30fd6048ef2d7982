/*
 * Checks how keys and the pointer stand in for a thumb: the push that held keys give the stick,
 * when that push is passed on or let go, which button Escape finds, and how a point on a pad
 * becomes a push. The key tests work on plain values, with KeySteering keeping its state from one
 * feed to the next. The others fill a scene through Buttons and then call go(), since the lookups
 * search the world and need the scene active in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "desktop/controls.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphics.h"
#include "runtime/pointer_input.h"

namespace ls {
namespace {

// Opposite keys cancel, so down with left and right gives (0, -1). Two directions together are
// brought to length 1, about 0.707 on each axis, so a diagonal pushes no harder than a straight
// key.
TEST(Controls, KeysPushTheStickLikeAThumb) {
    EXPECT_EQ(stickFromKeys({}), glm::vec2(0, 0));
    EXPECT_EQ(stickFromKeys({.up = true}), glm::vec2(0, 1));
    EXPECT_EQ(stickFromKeys({.down = true, .left = true, .right = true}), glm::vec2(0, -1));
    const glm::vec2 diagonal = stickFromKeys({.up = true, .right = true});
    EXPECT_NEAR(glm::length(diagonal), 1.0f, 1e-6f);
    EXPECT_GT(diagonal.x, 0.0f);
    EXPECT_GT(diagonal.y, 0.0f);
}

TEST(Controls, TheKeysLetTheStickGoOnceAndNeverOverAPointerThatTookItOver) {
    const StickKeys w{.up = true}, none{};
    KeySteering keys;
    // The flags tell feed that a full-screen ad is up and that a pointer has the stick. An empty
    // result means leave the stick as it is, while (0, 0) moves it back to the centre, so callers
    // must keep the two apart.
    EXPECT_EQ(keys.feed(none, false, false), std::nullopt) << "a pointer's stick is left alone";
    EXPECT_EQ(keys.feed(w, false, false), glm::vec2(0, 1));
    EXPECT_EQ(keys.feed(w, false, false), glm::vec2(0, 1));
    EXPECT_EQ(keys.feed(none, false, false), glm::vec2(0, 0)) << "let go: back to the centre";
    EXPECT_EQ(keys.feed(none, false, false), std::nullopt) << "once";

    // W held, then the mouse goes down on the stick off its centre and stays still there: its
    // push stands (the keys let go without putting the stick back), and the keys come back when
    // it lifts.
    EXPECT_EQ(keys.feed(w, false, false), glm::vec2(0, 1));
    EXPECT_EQ(keys.feed(w, false, true), std::nullopt);
    EXPECT_EQ(keys.feed(w, false, true), std::nullopt);
    EXPECT_EQ(keys.feed(w, false, false), glm::vec2(0, 1));

    // A full-screen ad coming up stops the walk.
    EXPECT_EQ(keys.feed(w, true, false), glm::vec2(0, 0));
    // The stick was centred by the feed before, so W still being held under the ad gives nothing
    // more to apply.
    EXPECT_EQ(keys.feed(w, true, false), std::nullopt);
}

// Buttons on a canvas, each at its own place unless given one.
struct Buttons {
    // Members initialise in declaration order: building is made from world, and canvas from
    // building, so this order must stay.
    World world;
    std::unique_ptr<Scene> building = world.newScene("s");
    GameObject* canvas = &building->createRoot("Canvas");
    float nextX = -500;

    Buttons() { canvas->addComponent<Canvas>(); }

    GameObject& element(std::string name, glm::vec2 at, glm::vec2 size) {
        GameObject& o = canvas->createChild(std::move(name));
        UiRect& r = o.addComponent<UiRect>();
        r.setAnchoredPosition(at);
        r.setSize(size);
        return o;
    }
    // Buttons stand 100 apart from x = -500, which leaves 20 between them at 80 wide. The recorded
    // call does nothing when run; its text tells what the button is for. An empty text records no
    // call.
    Button& button(std::string name, std::string calls) {
        GameObject& o = element(std::move(name), {nextX, 0}, {80, 40});
        nextX += 100;
        Button& b = o.addComponent<Button>();
        if (!calls.empty()) b.onClick.addPersistentCall("/GameManager " + calls, [] {});
        return b;
    }
    // Moves the scene into the world and leaves building null, so it can be called once, after
    // everything is built.
    void go() { world.setActiveSceneNow(std::move(building)); }
    std::string escape() const {
        GameObject* o = findEscapeTarget(world);
        return o != nullptr ? o->name() : "";
    }
};

TEST(Controls, EscapePressesThePauseButtonThatIsUpAndThenResume) {
    Buttons s;
    s.button("Menu", "GameManager.OpenMenu");
    // Stands ahead of the usable pause button, so a search that ignored interactable would stop
    // here.
    s.button("LockedPause", "GameManager.Pause").interactable = false;
    s.button("Pause", "GameManager.Pause");
    // The pause menu: a panel over everything, with its resume button.
    GameObject& panel = s.element("PausePanel", {0, 0}, {1280, 720});
    panel.addComponent<Image>();
    GameObject& resume = panel.createChild("Resume");
    resume.addComponent<UiRect>().setSize({200, 60});
    resume.addComponent<Button>().onClick.addPersistentCall("/GameManager GameManager.Resume",
                                                            [] {});
    panel.setActive(false);
    s.go();

    EXPECT_EQ(s.escape(), "Pause");
    panel.setActive(true);
    EXPECT_EQ(s.escape(), "Resume") << "the pause button is under the pause menu now";
    resume.setActive(false);
    EXPECT_EQ(s.escape(), "") << "a panel covers the pause button: nothing is up";
}

TEST(Controls, AnObjectNamedPauseButtonServesWhenNoButtonCallsPause) {
    Buttons s;
    // This call is not a pause, so only the object's name can lead Escape to it.
    s.button("PauseButton", "Menu.Show");
    s.go();
    EXPECT_EQ(s.escape(), "PauseButton");
}

TEST(Controls, ThePointerTakesHoldOfTheStickAndPushesItFromTheCentre) {
    Buttons s;
    GameObject& pad = s.element("Controls", {-500, -200}, {200, 200});
    pad.addComponent<Image>();
    pad.addComponent<Joystick>();
    s.go();
    const glm::vec2 centre = EventSystem::screenPositionOf(pad);
    EXPECT_EQ(joystickAt(s.world, centre), pad.getComponent<Joystick>());
    EXPECT_EQ(joystickAt(s.world, centre + glm::vec2(300, 0)), nullptr);

    const Rect r = pad.getComponent<UiRect>()->screenRect();
    EXPECT_EQ(stickFromPointer(r, centre), glm::vec2(0, 0));
    // The pad is 200 wide, so 50 from the centre is half of its reach of 100. The 500 below would
    // come to 5 and is held at 1.
    const glm::vec2 half = stickFromPointer(r, centre + glm::vec2(50, 0));
    EXPECT_FLOAT_EQ(half.x, 0.5f);
    const glm::vec2 far = stickFromPointer(r, centre + glm::vec2(0, 500));
    EXPECT_FLOAT_EQ(far.y, 1.0f) << "no further than the rim";
}

}  // namespace
}  // namespace ls
