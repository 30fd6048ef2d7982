/*
 * Checks pointer input from queue to handler: which element a screen point hits, how press, move
 * and release become click, drag and drop calls, and why a direct click is refused. The tests
 * build a small canvas in a UiWorld, call go() once the elements stand, then queue pointer events
 * or call click, press or release; what is queued is delivered only when world.step() runs.
 * ui.screen() turns canvas units into the pixels the event system takes. Results are read from a
 * journal the Probe components share, from listeners, or from a slider's value.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"
#include "platform/ui/slider.h"
#include "tests/platform/ui/ui_world.h"

namespace ls {
namespace {

using Journal = std::vector<std::string>;

// Writes every pointer event it gets as "Object:event"; drags also carry their delta.
class Probe : public Component,
              public PointerDownHandler,
              public PointerUpHandler,
              public PointerClickHandler,
              public BeginDragHandler,
              public DragHandler,
              public EndDragHandler,
              public DropHandler {
public:
    // Must be set before the first event reaches the probe, since note() writes through it. Probes
    // of one test share a journal, so the order across objects shows too.
    Journal* journal = nullptr;
    bool passRaysWhileDragged = false;

    void onPointerDown(const PointerEventData&) override { note("down"); }
    void onPointerUp(const PointerEventData&) override { note("up"); }
    void onPointerClick(const PointerEventData&) override { note("click"); }
    void onBeginDrag(const PointerEventData&) override {
        note("beginDrag");
        // Needs a CanvasGroup on the same object. Turning rays off as the drag begins takes the
        // dragged element out of later raycasts, so the release can find what lies beneath it.
        if (passRaysWhileDragged) gameObject().getComponent<CanvasGroup>()->blocksRaycasts = false;
    }
    void onDrag(const PointerEventData& e) override {
        note(fmt::format("drag {},{}", e.delta.x, e.delta.y));
    }
    void onEndDrag(const PointerEventData&) override { note("endDrag"); }
    void onDrop(const PointerEventData& e) override { note("drop from " + e.pointerDrag->name()); }

private:
    void note(const std::string& what) { journal->push_back(gameObject().name() + ":" + what); }
};

// Gives back the same object, so the call can wrap ui.element() and still yield the element. The
// Image is what a raycast can hit; with raycastTarget false the pointer passes over it.
GameObject& withImage(GameObject& o, bool raycastTarget = true) {
    o.addComponent<Image>().raycastTarget = raycastTarget;
    return o;
}

TEST(EventSystem, TheTopmostElementUnderThePointerIsHit) {
    UiWorld ui;
    withImage(ui.element("Back", {0, 0}, {200, 200}));
    GameObject& front = withImage(ui.element("Front", {0, 0}, {100, 100}));
    withImage(ui.element(front, "Badge", {20, 20}, {20, 20}));
    withImage(ui.element("Ghost", {0, 0}, {100, 100}), false);  // no raycast target
    // Last and largest, it would win the first three points if inactive objects were hit.
    withImage(ui.element("Hidden", {0, 0}, {300, 300})).setActive(false);
    ui.go();

    struct Case {
        glm::vec2 at;
        const char* expected;
    };
    // Elements are centred on their positions: Front covers -50 to 50, Badge 10 to 30 and Back
    // -100 to 100 on both axes. So (80, 80) misses Front and reaches Back, and (500, 0) is outside
    // them all.
    const Case cases[] = {
        {{0, 0}, "Front"},    // the later sibling draws over the earlier one
        {{20, 20}, "Badge"},  // children draw over their parents
        {{80, 80}, "Back"},
        {{500, 0}, nullptr},
    };
    for (const Case& c : cases) {
        GameObject* hit = EventSystem::raycast(ui.world, ui.screen(c.at));
        if (c.expected == nullptr) {
            EXPECT_EQ(hit, nullptr);
        } else {
            ASSERT_NE(hit, nullptr) << c.expected;
            EXPECT_EQ(hit->name(), c.expected);
        }
    }
}

TEST(EventSystem, ACanvasGroupThatLetsRaysThroughHidesItsElementsFromThePointer) {
    UiWorld ui;
    Journal journal;
    GameObject& back = withImage(ui.element("Back", {0, 0}));
    back.addComponent<Probe>().journal = &journal;
    GameObject& front = withImage(ui.element("Front", {0, 0}));
    front.addComponent<Probe>().journal = &journal;
    // The group sits on Front but covers its subtree: Child has an Image and a Button of its own
    // and is still passed over, so the press falls through to Back.
    front.addComponent<CanvasGroup>().blocksRaycasts = false;
    GameObject& child = withImage(ui.element(front, "Child", {0, 0}));
    child.addComponent<Button>();
    ui.go();

    ui.events.queuePointerDown(ui.screen({0, 0}));
    ui.events.queuePointerUp(ui.screen({0, 0}));
    ui.world.step();
    EXPECT_EQ(journal, (Journal{"Back:down", "Back:up", "Back:click"}));
    EXPECT_EQ(ui.events.click(front), PointerResult::BlockedByCanvasGroup);
    EXPECT_EQ(ui.events.click(child), PointerResult::BlockedByCanvasGroup);
    EXPECT_EQ(ui.events.queuedCount(), 0u);
}

TEST(EventSystem,
     AButtonRunsItsSceneCallsThenItsRunTimeHandlersAndIgnoresClicksWhenNotInteractable) {
    UiWorld ui;
    GameObject& obj = withImage(ui.element("Ok", {0, 0}));
    Button& button = obj.addComponent<Button>();
    ui.go();
    std::vector<std::string> order;
    // Registered before the scene call and still run after it: the order comes from the kind of
    // call, not from when it was added.
    button.onClick.addListener([&] { order.push_back("handler"); });
    button.onClick.addPersistentCall("/Canvas/Ok Scene.call", [&] { order.push_back("scene"); });

    ASSERT_EQ(ui.events.click(obj), PointerResult::Ok);
    EXPECT_TRUE(order.empty());  // delivered at the next input point
    ui.world.step();
    EXPECT_EQ(order, (std::vector<std::string>{"scene", "handler"}));

    order.clear();
    // Drops the listeners added at run time and keeps the persistent calls, so only "scene" is
    // left.
    button.onClick.removeAllListeners();
    ui.events.click(obj);
    ui.world.step();
    EXPECT_EQ(order, (std::vector<std::string>{"scene"}));

    order.clear();
    button.interactable = false;
    EXPECT_EQ(ui.events.click(obj), PointerResult::NotInteractable);
    ui.events.queuePointerDown(ui.screen({0, 0}));  // a real pointer click does nothing either
    ui.events.queuePointerUp(ui.screen({0, 0}));
    ui.world.step();
    EXPECT_TRUE(order.empty());
}

TEST(EventSystem, ADirectClickSaysWhyItCannotHappen) {
    UiWorld ui;
    GameObject& hiddenParent = ui.element("HiddenParent", {0, 0});
    GameObject& inHidden = withImage(ui.element(hiddenParent, "InHidden", {0, 0}));
    inHidden.addComponent<Button>();
    hiddenParent.setActive(false);
    GameObject& noRays = withImage(ui.element("NoRays", {0, 0}), false);
    noRays.addComponent<Button>();
    GameObject& picture = withImage(ui.element("Picture", {0, 0}));
    GameObject& disabled = withImage(ui.element("Disabled", {0, 0}));
    disabled.addComponent<Button>().setEnabled(false);
    // Its own Image takes no rays. The click is possible only because the Label child is a raycast
    // target without a handler of its own, so the event climbs to this Button; NoRays has no such
    // child.
    GameObject& parentButton = withImage(ui.element("WithLabel", {0, 0}), false);
    int clicks = 0;
    parentButton.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    GameObject& label = withImage(ui.element(parentButton, "Label", {0, 0}));
    ui.go();

    struct Case {
        GameObject* obj;
        PointerResult expected;
    };
    const Case cases[] = {
        {&inHidden, PointerResult::NotActive}, {&noRays, PointerResult::NotRaycastTarget},
        {&picture, PointerResult::NoHandler},  {&disabled, PointerResult::ButtonDisabled},
        {&parentButton, PointerResult::Ok},  // its label catches the rays for it
        {&label, PointerResult::Ok},         // the click goes up to the button
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventSystem::checkClick(*c.obj), c.expected)
            << c.obj->name() << ": " << describe(EventSystem::checkClick(*c.obj));
    }
    // checkClick() above only asked: the count of one comes from this click alone.
    ui.events.click(label);
    ui.world.step();
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, DragDeltasAreScreenPixelsAndTheDropGoesToWhatLiesUnderThePointer) {
    UiWorld ui;
    ui.canvas.setReferenceHeight(360.0f);  // 2 pixels per unit: deltas are not divided by it
    Journal journal;
    GameObject& wound = withImage(ui.element("Wound", {40, 0}));
    wound.addComponent<Probe>().journal = &journal;
    // Drawn over the wound: only because it lets rays through while dragged can the drop reach
    // the wound.
    GameObject& item = withImage(ui.element("Item", {0, 0}));
    Probe& probe = item.addComponent<Probe>();
    probe.journal = &journal;
    probe.passRaysWhileDragged = true;
    item.addComponent<CanvasGroup>();
    ui.go();

    const glm::vec2 start = ui.screen({0, 0});
    ui.events.queuePointerDown(start);
    ui.events.queuePointerMove(start + glm::vec2(30, 10));
    ui.events.queuePointerMove(start + glm::vec2(30, 10));  // no movement: no drag event
    ui.world.step();
    // The delta counts from the last move, not from the press: (60, 0) less (30, 10) gives (30,
    // -10). At 2 pixels per unit the release is 30 units to the right of the start, 10 short of
    // the Wound's centre.
    ui.events.queuePointerMove(start + glm::vec2(60, 0));
    ui.events.queuePointerUp(start + glm::vec2(60, 0));
    ui.world.step();

    // Drop comes after up and before endDrag, so the dragged object hears last. The press that
    // became a drag yields no Item:click.
    EXPECT_EQ(journal,
              (Journal{"Item:down", "Item:beginDrag", "Item:drag 30,10", "Item:drag 30,-10",
                       "Item:up", "Wound:drop from Item", "Item:endDrag"}));
    EXPECT_FALSE(ui.events.isPointerDown());
}

TEST(EventSystem, PressAndReleaseDriveThePointerEventListsOfHoldControls) {
    UiWorld ui;
    GameObject& hold = withImage(ui.element("Hold", {0, 0}));
    PointerEvents& events = hold.addComponent<PointerEvents>();
    ui.go();
    std::vector<std::string> seen;
    events.pointerDown.addListener([&] { seen.push_back("down"); });
    events.pointerUp.addListener([&] { seen.push_back("up"); });
    events.pointerClick.addListener([&] { seen.push_back("click"); });

    ASSERT_EQ(ui.events.press(hold), PointerResult::Ok);
    // Holding over several steps must not repeat the down event; the pointer stays down until the
    // release is delivered.
    for (int i = 0; i < 5; ++i) ui.world.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(ui.events.isPointerDown());
    ui.events.release(hold);
    ui.world.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"}));
}

TEST(EventSystem, ASliderFollowsThePointerAlongItsLength) {
    UiWorld ui;
    GameObject& obj = withImage(ui.element("Bar", {0, 0}, {200, 20}));
    Slider& slider = obj.addComponent<Slider>();
    ui.go();
    // The bar runs from -100 to 100, so a press at -50 gives (-50 + 100) / 200 = 0.25. The press
    // alone sets the value, with no move needed.
    ui.events.queuePointerDown(ui.screen({-50, 0}));
    ui.world.step();
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    ui.events.queuePointerMove(ui.screen({400, 0}));  // past the end: clamped
    ui.world.step();
    EXPECT_EQ(slider.value(), 1.0f);
    ui.events.queuePointerUp(ui.screen({400, 0}));
    ui.world.step();
}

TEST(EventSystem, ASliderTakesItsEndWhenThePointerStopsJustShortOfIt) {
    struct Case {
        SliderDirection direction;
        glm::vec2 at;  // canvas point on a 200-long bar centred on the origin
        float value;
    };
    // The plain value is the distance from the starting end over 200: 95 gives 0.975, which snaps
    // to 1, while 80 gives 0.9 and is kept. For TopToBottom the start is at y = 100, so -94 gives
    // 194 / 200 = 0.97, also snapped, and -70 gives 0.85.
    const Case cases[] = {
        {SliderDirection::LeftToRight, {95, 0}, 1.0f},   // 2.5% short of the end
        {SliderDirection::LeftToRight, {-96, 0}, 0.0f},  // 2% from the start
        {SliderDirection::LeftToRight, {80, 0}, 0.9f},   // clear of the end: followed
        {SliderDirection::LeftToRight, {-80, 0}, 0.1f},
        {SliderDirection::TopToBottom, {0, -94}, 1.0f},  // a swipe down, 3% short of the bottom
        {SliderDirection::TopToBottom, {0, -70}, 0.85f},
    };
    for (const Case& c : cases) {
        UiWorld ui;
        const bool vertical = c.direction == SliderDirection::TopToBottom;
        GameObject& obj = withImage(
            ui.element("Bar", {0, 0}, vertical ? glm::vec2{20, 200} : glm::vec2{200, 20}));
        Slider& slider = obj.addComponent<Slider>();
        slider.direction = c.direction;
        // No case expects 0.5, so a press that did nothing would show.
        slider.setValue(0.5f);
        ui.go();
        ui.events.queuePointerDown(ui.screen(c.at));
        ui.world.step();
        EXPECT_NEAR(slider.value(), c.value, 1e-5f) << c.at.x << "," << c.at.y;
        // At the ends the value must be exact; the tolerance above would let 0.999995 pass.
        if (c.value == 1.0f || c.value == 0.0f) EXPECT_EQ(slider.value(), c.value);
        ui.events.queuePointerUp(ui.screen(c.at));
        ui.world.step();
    }
}

}  // namespace
}  // namespace ls
