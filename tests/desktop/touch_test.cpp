// Several pointers at once: fingers on the joystick and on buttons, each its own pointer.

#include <gtest/gtest.h>

#include <memory>

#include "desktop/play.h"
#include "desktop/touch.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphics.h"

namespace ls {
namespace {

// A 1280 x 720 screen at one pixel per unit: the stick bottom-left, two buttons bottom-right.
struct TouchScreen {
    // Members are initialised from top to bottom and later ones use earlier ones: events and
    // building come from world, canvas from building. Keep this order.
    World world;
    EventSystem& events = world.addSystem<EventSystem>();
    std::unique_ptr<Scene> building = world.newScene("touch");
    GameObject* canvas = &building->createRoot("Canvas");
    Joystick* stick = nullptr;
    int actions = 0, swims = 0;
    bool swimHeld = false;

    TouchScreen() {
        canvas->addComponent<Canvas>();
        // Centred at x -500 and 200 wide, the stick reaches from -600 to -400.
        stick = &element("Stick", {-500, -220}, {200, 200}).addComponent<Joystick>();
        Button& action = element("Action", {520, -220}, {140, 140}).addComponent<Button>();
        action.onClick.addListener([this] { ++actions; });
        // Swim listens to press and release separately, so a test can see it being held; Action
        // counts completed clicks only.
        PointerEvents& swim =
            element("Swim", {360, -220}, {140, 140}).addComponent<PointerEvents>();
        swim.pointerDown.addListener([this] { swimHeld = true; });
        swim.pointerUp.addListener([this] {
            swimHeld = false;
            ++swims;
        });
        // This hands the scene over and leaves building null, so elements have to be created
        // before it. The canvas and stick pointers stay good, since only ownership moves.
        world.setActiveSceneNow(std::move(building));
    }
    GameObject& element(const char* name, glm::vec2 at, glm::vec2 size) {
        GameObject& o = canvas->createChild(name);
        UiRect& r = o.addComponent<UiRect>();
        r.setAnchoredPosition(at);
        r.setSize(size);
        o.addComponent<Image>();
        return o;
    }
    // Screen point of a canvas point (the canvas centre is the screen's).
    static glm::vec2 at(glm::vec2 canvasPoint) { return glm::vec2(640, 360) + canvasPoint; }
    // One step at 60 Hz. The tests run it after pointer changes and before they read the stick,
    // the buttons or the event system.
    void frame() { world.step(1.0 / 60.0); }
};

TEST(Touch, OneThumbSteersTheStickWhileTheOtherPressesButtons) {
    TouchScreen s;
    PointerRouter fingers(s.world, s.events);

    fingers.down(1, TouchScreen::at({-500, -220}));
    // 100 units from the centre is half the stick's width, which gives full deflection.
    fingers.move(1, TouchScreen::at({-400, -220}));  // to the stick's right edge
    s.frame();
    EXPECT_NEAR(s.stick->input().x, 1.0f, 1e-5f);
    EXPECT_TRUE(fingers.holdsStick());

    // The second thumb taps the action button and holds the swim button meanwhile.
    fingers.down(2, TouchScreen::at({520, -220}));
    fingers.down(3, TouchScreen::at({360, -220}));
    s.frame();
    EXPECT_TRUE(s.swimHeld);
    // Three fingers are down, but the one on the stick is not among the event system's pointers.
    EXPECT_EQ(s.events.pointersDown(), 2u);
    fingers.up(2, TouchScreen::at({520, -220}));
    s.frame();
    EXPECT_EQ(s.actions, 1);
    EXPECT_TRUE(s.swimHeld) << "lifting one finger leaves the other's press";
    EXPECT_NEAR(s.stick->input().x, 1.0f, 1e-5f) << "and the stick as it was";

    // The stick's finger wanders over the buttons: the stick keeps it, nothing is pressed.
    fingers.move(1, TouchScreen::at({520, -220}));
    s.frame();
    // The finger is now 1020 units from the stick's centre, yet the input stays limited to length
    // 1.
    EXPECT_NEAR(glm::length(s.stick->input()), 1.0f, 1e-5f);
    EXPECT_EQ(s.actions, 1);
    fingers.up(1, TouchScreen::at({520, -220}));
    fingers.up(3, TouchScreen::at({360, -220}));
    s.frame();
    EXPECT_EQ(s.stick->input(), glm::vec2(0.0f));
    EXPECT_EQ(s.actions, 1) << "a stick's release on a button is no click";
    EXPECT_EQ(s.swims, 1);
    EXPECT_FALSE(fingers.holdsStick());
}

TEST(Touch, ASecondFingerOnAHeldStickDoesNotTakeItAndLostFingersAreLetGo) {
    TouchScreen s;
    PointerRouter fingers(s.world, s.events);
    // 50 units right of the centre, so x is positive; the second finger sits equally far to the
    // left.
    fingers.down(1, TouchScreen::at({-450, -220}));
    fingers.down(2, TouchScreen::at({-550, -220}));  // would pull left if it took the stick
    s.frame();
    EXPECT_GT(s.stick->input().x, 0.0f);

    fingers.down(3, TouchScreen::at({360, -220}));
    s.frame();
    ASSERT_TRUE(s.swimHeld);
    // No up calls follow. The swim button must still get its pointerUp, because only that listener
    // clears swimHeld.
    fingers.cancelAll();  // the window lost focus
    s.frame();
    EXPECT_EQ(s.stick->input(), glm::vec2(0.0f));
    EXPECT_FALSE(s.swimHeld);
    EXPECT_EQ(s.events.pointersDown(), 0u);
}

TEST(Touch, TwoPointersClickTwoButtonsAndAReleaseElsewhereClicksNeither) {
    TouchScreen s;
    // These events go straight to the event system without a PointerRouter, so this checks how it
    // keeps pointer ids 4 and 5 apart.
    s.events.queuePointerDown(TouchScreen::at({520, -220}), 4);
    s.events.queuePointerDown(TouchScreen::at({360, -220}), 5);
    s.frame();
    s.events.queuePointerUp(TouchScreen::at({360, -220}), 4);  // slid onto the other button
    s.events.queuePointerUp(TouchScreen::at({360, -220}), 5);
    s.frame();
    EXPECT_EQ(s.actions, 0);
    // swims counts pointerUp calls. Pointer 4 was also released over Swim but pressed Action, so
    // only pointer 5 adds one.
    EXPECT_EQ(s.swims, 1);
    EXPECT_EQ(s.events.pointersDown(), 0u);
}

TEST(Touch, WindowPresetsArePhoneAndTabletShapes) {
    int w = 0, h = 0;
    ASSERT_TRUE(parseWindowSize("phone", w, h));
    // The cast keeps the division from dropping the fraction. The tolerance leaves room for sizes
    // in whole pixels that only come close to 19.5:9.
    EXPECT_NEAR(static_cast<double>(w) / h, 19.5 / 9.0, 1e-3);
    ASSERT_TRUE(parseWindowSize("tablet", w, h));
    EXPECT_NEAR(static_cast<double>(w) / h, 4.0 / 3.0, 1e-3);
    EXPECT_TRUE(parseWindowSize("800x600", w, h));
    EXPECT_EQ(w, 800);
    EXPECT_FALSE(parseWindowSize("watch", w, h));
}

TEST(Touch, ScriptedTapsAreAWindowPointAndAFrame) {
    ScriptedTap tap;
    ASSERT_TRUE(parseTap("1214,110@10", tap));
    EXPECT_EQ(tap.x, 1214);
    EXPECT_EQ(tap.y, 110);
    EXPECT_EQ(tap.frame, 10);
    // In turn: nothing at all, no frame, no y, frame 0 (frames start at 1), a negative x, a
    // trailing character, and the separators swapped.
    for (const char* bad : {"", "1214,110", "1214@10", "1,2@0", "-1,2@3", "1,2@3x", "1@2,3"})
        EXPECT_FALSE(parseTap(bad, tap)) << bad;
}

}  // namespace
}  // namespace ls
