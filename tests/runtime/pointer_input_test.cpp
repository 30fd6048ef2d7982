// The one pointer path: fingers on the joystick and on buttons, each its own pointer; a
// full-screen ad that takes every press and acts on its control; immediate-mode buttons pressed on
// release over the same button.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/joystick.h"
#include "platform/sdk/sdk_state.h"
#include "platform/sdk/sdks.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphics.h"
#include "platform/ui/gui.h"
#include "runtime/fullscreen_ad.h"
#include "runtime/pointer_input.h"

namespace ls {
namespace {

// A 1280 x 720 screen at one pixel per unit: the stick bottom-left, two buttons bottom-right.
struct TouchScreen {
    World world;
    EventSystem& events = world.addSystem<EventSystem>();
    GuiSystem& gui = world.addSystem<GuiSystem>();
    // Declaration order matters here: canvas is created from building, and building from world, so
    // each must come after what it uses.
    std::unique_ptr<Scene> building = world.newScene("touch");
    GameObject* canvas = &building->createRoot("Canvas");
    Joystick* stick = nullptr;
    int actions = 0, swims = 0;
    bool swimHeld = false;

    TouchScreen() {
        canvas->addComponent<Canvas>();
        stick = &element("Stick", {-500, -220}, {200, 200}).addComponent<Joystick>();
        Button& action = element("Action", {520, -220}, {140, 140}).addComponent<Button>();
        // The listeners capture this, so a TouchScreen has to stay where it was constructed.
        action.onClick.addListener([this] { ++actions; });
        PointerEvents& swim =
            element("Swim", {360, -220}, {140, 140}).addComponent<PointerEvents>();
        swim.pointerDown.addListener([this] { swimHeld = true; });
        swim.pointerUp.addListener([this] {
            swimHeld = false;
            ++swims;
        });
        // Handing the scene over empties building, but its objects live on in the world, so canvas
        // and stick stay usable; a later test adds a component through canvas.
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
    void frame() { world.step(1.0 / 60.0); }
};

TEST(PointerInput, OneThumbSteersTheStickWhileTheOtherPressesButtons) {
    TouchScreen s;
    PointerInput fingers(s.world, s.events, s.gui);

    fingers.down(1, TouchScreen::at({-500, -220}));
    // The stick is 200 wide around x = -500, so the edge at -400 is full deflection, 100 / 100 =
    // 1. Press and move both arrive before the first frame.
    fingers.move(1, TouchScreen::at({-400, -220}));  // to the stick's right edge
    s.frame();
    EXPECT_NEAR(s.stick->input().x, 1.0f, 1e-5f);
    EXPECT_TRUE(fingers.holdsStick());

    // The second thumb taps the action button and holds the swim button meanwhile.
    fingers.down(2, TouchScreen::at({520, -220}));
    fingers.down(3, TouchScreen::at({360, -220}));
    s.frame();
    EXPECT_TRUE(s.swimHeld);
    // Three fingers are down but the event system counts two: the stick's finger is not one of its
    // pointers.
    EXPECT_EQ(s.events.pointersDown(), 2u);
    fingers.up(2, TouchScreen::at({520, -220}));
    s.frame();
    EXPECT_EQ(s.actions, 1);
    EXPECT_TRUE(s.swimHeld) << "lifting one finger leaves the other's press";
    EXPECT_NEAR(s.stick->input().x, 1.0f, 1e-5f) << "and the stick as it was";

    // The stick's finger wanders over the buttons: the stick keeps it, nothing is pressed.
    fingers.move(1, TouchScreen::at({520, -220}));
    // The finger is now 1020 units from the stick's centre, yet the input's length stays limited
    // to 1.
    s.frame();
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

TEST(PointerInput, ASecondFingerOnAHeldStickDoesNotTakeItAndLostFingersAreLetGo) {
    TouchScreen s;
    PointerInput fingers(s.world, s.events, s.gui);
    // The two points lie on the stick, 50 units either side of its centre at x = -500, so the sign
    // of x tells which finger steers.
    fingers.down(1, TouchScreen::at({-450, -220}));
    fingers.down(2, TouchScreen::at({-550, -220}));  // would pull left if it took the stick
    s.frame();
    EXPECT_GT(s.stick->input().x, 0.0f);

    fingers.down(3, TouchScreen::at({360, -220}));
    s.frame();
    ASSERT_TRUE(s.swimHeld);
    // No up is sent for these three fingers: cancelAll alone has to centre the stick, release the
    // swim button and bring the event system's count to zero.
    fingers.cancelAll();  // the window lost focus
    s.frame();
    EXPECT_EQ(s.stick->input(), glm::vec2(0.0f));
    EXPECT_FALSE(s.swimHeld);
    EXPECT_EQ(s.events.pointersDown(), 0u);
}

TEST(PointerInput, TwoPointersClickTwoButtonsAndAReleaseElsewhereClicksNeither) {
    TouchScreen s;
    // These events go straight to the event system, without PointerInput, as pointers 4 and 5.
    s.events.queuePointerDown(TouchScreen::at({520, -220}), 4);
    s.events.queuePointerDown(TouchScreen::at({360, -220}), 5);
    s.frame();
    s.events.queuePointerUp(TouchScreen::at({360, -220}), 4);  // slid onto the other button
    s.events.queuePointerUp(TouchScreen::at({360, -220}), 5);
    s.frame();
    EXPECT_EQ(s.actions, 0);
    // Pointer 5 was pressed and released on Swim and is the one counted. Pointer 4's release over
    // Swim adds nothing, since its press belonged to Action.
    EXPECT_EQ(s.swims, 1);
    EXPECT_EQ(s.events.pointersDown(), 0u);
}

// The ad stand-ins as the window has them: nothing closes by itself, the player does.
sdk::SdkConfig windowAds() {
    // The 0.1 s delays are shorter than the 0.5 s the tests advance before expecting an ad to be
    // ready. The 3 and 5 s lengths are repeated in the layoutFullscreenAd calls, so change them
    // together.
    sdk::SdkConfig c;
    c.display.interstitialLoadSeconds = 0.1;
    c.display.fullscreenSeconds = 3.0;
    c.display.autoClose = false;
    c.video.initSeconds = 0.1;
    c.video.readySeconds = 0.1;
    c.video.fullscreenSeconds = 5.0;
    c.video.autoClose = false;
    return c;
}

TEST(PointerInput, AFullScreenAdTakesEveryPressAndItsEnabledCloseActsOnce) {
    TouchScreen s;
    sdk::Sdks& sdks = s.world.addSystem<sdk::SdkSystem>(windowAds()).sdks();
    auto ad = sdks.display().createInterstitial("unit-full");
    ad->loadAd({});
    sdks.advance(0.5);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    // Leaves the ad about 0.5 s into its 3 s, so its close control is still disabled for the first
    // taps.
    sdks.advance(0.5);
    PointerInput input(s.world, s.events, s.gui);
    int acts = 0;
    input.onAdAction = [&](sdk::AdAction) { ++acts; };
    ASSERT_TRUE(input.adCovers());

    // A tap spans two frames, so the press is processed before the release arrives. It returns who
    // took the press.
    const auto tap = [&](glm::vec2 at) {
        const PointerInput::Taker taker = input.down(0, at);
        s.frame();
        input.up(0, at);
        s.frame();
        return taker;
    };
    EXPECT_EQ(tap(TouchScreen::at({520, -220})), PointerInput::Taker::Ad);
    EXPECT_EQ(s.actions, 0) << "the button under the ad is not reached";
    // The state object reads the SDKs at each query, so this one follows the ad from showing to
    // closed. The layout is computed once, and only the control's rectangle is used from it.
    const sdk::SdkState state(sdks);
    const FullscreenAdLayout layout =
        layoutFullscreenAd(state.fullscreenAds().back(), Screen{}, 3.0, 5.0);
    // The layout measures y down from the top while pointers measure it up from the bottom, so the
    // point is flipped with the screen height of 720.
    const glm::vec2 onClose = topDownPoint(layout.control.center(), 720);
    tap(onClose);
    EXPECT_TRUE(state.adShowing()) << "not before the countdown";
    sdks.advance(3.0);
    tap(onClose + glm::vec2(0, 200));
    EXPECT_TRUE(state.adShowing()) << "a press beside the button does nothing";
    // The count is read before any frame runs, so the action happens on the press itself, not on
    // release. A total of 1 also shows that none of the earlier taps acted.
    input.down(0, onClose);
    input.down(1, onClose);  // a second finger in the same frame
    EXPECT_EQ(acts, 1);
    s.frame();
    EXPECT_FALSE(state.adShowing());
    // Fingers 0 and 1 were not lifted, so they are let go before finger 0 taps again.
    input.cancelAll();
    EXPECT_EQ(tap(TouchScreen::at({520, -220})), PointerInput::Taker::Canvas);
    EXPECT_EQ(s.actions, 1) << "the game takes presses again";
}

TEST(PointerInput, AVideoSkippedEarlyIsSkippedAndClosedAtTheEndFinishes) {
    // The video lasts 5 s: its control pressed after 1 s gives Skipped, after 5.5 s Finished. Each
    // case builds its own world and SDKs, so nothing carries over.
    for (const auto& [watch, result] :
         {std::pair{1.0, sdk::ShowResult::Skipped}, std::pair{5.5, sdk::ShowResult::Finished}}) {
        TouchScreen s;
        sdk::Sdks& sdks = s.world.addSystem<sdk::SdkSystem>(windowAds()).sdks();
        sdks.video().initialize("game", true);
        sdks.advance(0.5);
        ASSERT_TRUE(sdks.video().isReady("rewardedVideo"));
        std::optional<sdk::ShowResult> got;
        sdks.video().show("rewardedVideo", {[&](sdk::ShowResult r) { got = r; }});
        sdks.advance(watch);
        const FullscreenAdLayout layout =
            layoutFullscreenAd(sdk::SdkState(sdks).fullscreenAds().back(), Screen{}, 3.0, 5.0);
        EXPECT_TRUE(layout.controlEnabled()) << "a video can be skipped at once";
        // onAdAction is left unset here, so the press has to end the video with nobody listening.
        PointerInput input(s.world, s.events, s.gui);
        input.down(0, topDownPoint(layout.control.center(), 720));
        sdks.advance(0.1);
        ASSERT_TRUE(got.has_value()) << watch;
        EXPECT_EQ(*got, result) << watch;
    }
}

class GuiDrawer : public Component {
public:
    int presses = 0;
    void onGui() override {
        // This rectangle counts y from the top. Action's centre (520, -220) is screen point (1160,
        // 140) from the bottom, or 720 - 140 = 580 from the top, inside x 1000 to 1200 and y 560
        // to 640.
        if (gui::button({1000, 560, 200, 80}, "Again")) ++presses;  // over the action button
    }
};

TEST(PointerInput, AnImmediateModeButtonTakesThePressAndActsOnAReleaseOverIt) {
    TouchScreen s;
    GuiDrawer& drawer = s.canvas->addComponent<GuiDrawer>();
    // The button exists only through calls of onGui, so a frame runs before the first press.
    s.frame();
    PointerInput input(s.world, s.events, s.gui);
    std::vector<std::string> heard;
    input.onGuiPress = [&](const std::string& label) { heard.push_back(label); };
    const glm::vec2 on = TouchScreen::at({520, -220});  // the action button, under "Again"
    EXPECT_EQ(input.down(0, on), PointerInput::Taker::Gui);
    s.frame();
    // The right edge of "Again" is only 40 pixels from the pressed point, so 300 is well outside
    // it.
    input.up(0, on + glm::vec2(300, 0));  // slid off it
    s.frame();
    EXPECT_EQ(drawer.presses, 0);
    input.down(0, on);
    s.frame();
    input.up(0, on);
    s.frame();
    EXPECT_EQ(drawer.presses, 1);
    EXPECT_EQ(s.actions, 0) << "the canvas button under it is not reached";
    // One entry after two presses: the press that slid off is not reported, only the completed
    // one.
    EXPECT_EQ(heard, std::vector<std::string>{"Again"});
    input.down(0, on);
    input.cancelAll();  // the window lost focus
    s.frame();
    EXPECT_EQ(drawer.presses, 1) << "a press let go of that way presses nothing";
}

}  // namespace
}  // namespace ls
