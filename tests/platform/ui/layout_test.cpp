/*
 * Checks where UiRect puts elements, in canvas units and in screen pixels. A tree is built under
 * the canvas, anchors, pivots and sizes are set, and after ui.go() a rectangle is read for the
 * world's own screen with screenRect() or for a given one with screenRectOn(), so one tree serves
 * several screens. The expected numbers follow one path: the canvas scale for the screen, the safe
 * area, the parent's rectangle, then anchor, position, pivot and size. Screen rectangles give the
 * bottom-left corner and the size, with y going up.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/row_layout.h"
#include "tests/platform/ui/ui_world.h"

namespace ls {
namespace {

TEST(Layout, AnchoredPositionsAreLocalTransformsAndScaleOntoTheScreen) {
    UiWorld ui;
    ui.canvas.setReferenceHeight(360.0f);  // a 720-pixel screen: 2 pixels per unit
    GameObject& panel = ui.element("Panel", {100, 0}, {200, 200});
    GameObject& item = ui.element(panel, "Item", {10, 50}, {40, 20});
    ui.go();

    EXPECT_FLOAT_EQ(ui.canvas.scaleFactor(), 2.0f);
    const glm::vec3 p = item.transform().position();
    EXPECT_FLOAT_EQ(p.x, 110.0f);  // canvas space: what 2D colliders see
    EXPECT_FLOAT_EQ(p.y, 50.0f);
    UiRect& rect = *item.getComponent<UiRect>();
    // Item is 110 and 50 units from the canvas centre, which is pixel (640, 360); at 2 pixels per
    // unit that is (640 + 220, 360 + 100), and 40 by 20 units become 80 by 40 pixels.
    EXPECT_EQ(rect.screenRect(),
              (Rect{820, 440, 80, 40}));  // centre (860, 460), bottom-left origin

    rect.setAnchoredPosition({-10, 0});
    EXPECT_FLOAT_EQ(item.transform().position().x, 90.0f);
    item.transform().setLocalPosition({5, 6, 0});  // moved as a transform: the rectangle follows
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(5, 6));

    // A factor set by hand wins over the one worked out from the reference height; zero gives the
    // latter back, 720 / 360 = 2.
    ui.canvas.setScaleFactor(1.5f);
    EXPECT_FLOAT_EQ(ui.canvas.scaleFactor(), 1.5f);
    ui.canvas.setScaleFactor(0.0f);
    EXPECT_FLOAT_EQ(ui.canvas.scaleFactor(), 2.0f);
}

TEST(Layout, AnElementLaidOutInTheSceneKeepsItsTransformWhenNoAnchoredPositionIsGiven) {
    UiWorld ui;
    GameObject& o = ui.canvasObject->createChild("Placed");
    o.transform().setLocalPosition({30, -40, 0});
    // The transform is set before the UiRect is added: the component must take its anchored
    // position from there instead of resetting the object to the origin.
    UiRect& rect = o.addComponent<UiRect>();
    ui.go();
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(30, -40));
}

TEST(Layout, CanvasGroupAlphaMultipliesDownTheTreeAndBadHeightsAreRefused) {
    UiWorld ui;
    GameObject& outer = ui.element("Outer", {0, 0});
    GameObject& inner = ui.element(outer, "Inner", {0, 0});
    GameObject& leaf = ui.element(inner, "Leaf", {0, 0});
    outer.addComponent<CanvasGroup>().alpha = 0.5f;
    inner.addComponent<CanvasGroup>().alpha = 0.5f;
    CanvasGroup& off = leaf.addComponent<CanvasGroup>();
    off.alpha = 0.0f;
    off.setEnabled(false);  // a disabled group does nothing
    ui.go();
    // Leaf has only its ancestors' groups to count, 0.5 * 0.5; were its own disabled group
    // counted, the product would be 0.
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(leaf), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(outer), 0.5f);

    logRecord::clear();
    ui.canvas.setReferenceHeight(0.0f);
    EXPECT_FLOAT_EQ(ui.canvas.referenceHeight(), 720.0f);
    EXPECT_EQ(logRecord::size(), 1u);
}

}  // namespace
}  // namespace ls

namespace ls {
namespace {

Screen screenOf(float w, float h) {
    Screen s;
    s.size = {w, h};
    return s;
}

// Anchors pin an element to a point or an edge of its parent; the pivot says which point of
// the element sits there. Laid out on a 1680 × 720 screen (21:9) at one pixel per unit.
TEST(Layout, AnchorsAndPivotPlaceElementsAgainstTheirParentsEdges) {
    UiWorld ui;
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    // An axis is as long as the anchor span plus the size, and the pivot sits at the anchor plus
    // the position. Stretched across: 1680 - 40 = 1640 wide, centred at 840, so it starts at 20.
    // Top-right: the corner is at (1660, 700), and less the size that gives (1560, 650). Shrunk
    // past nothing: 1680 - 2000 is negative, so the width stops at 0 and the element stays at x
    // 840.
    const Case cases[] = {
        {"centre (the default)",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 0},
         {100, 50},
         {800, 335, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 50}, {1560, 650, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 20}, {100, 50}, {20, 20, 100, 50}},
        {"top edge, centred",
         {0.5f, 1},
         {0.5f, 1},
         {0.5f, 1},
         {0, -10},
         {200, 40},
         {740, 670, 200, 40}},
        {"stretched across, inset 20",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 0},
         {-40, 60},
         {20, 0, 1640, 60}},
        {"filling the screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1680, 720}},
        {"shrunk past nothing", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2000, 0}, {840, 0, 0, 720}},
    };
    // The name is the key by which the second loop finds the element again, so names must differ.
    for (const Case& c : cases) {
        UiRect& r = *ui.element(c.name, c.position, c.size).getComponent<UiRect>();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
    }
    ui.canvas.setScaleFactor(1.0f);
    ui.go();
    for (const Case& c : cases) {
        const UiRect& r = *ui.canvasObject->findChild(c.name)->getComponent<UiRect>();
        EXPECT_EQ(r.screenRectOn(screenOf(1680, 720)), c.expected) << c.name;
    }
}

TEST(Layout, ChildrenFollowTheirParentsRectangleAndPlainObjectsBetweenMoveIt) {
    UiWorld ui;
    GameObject& bar = ui.element("Bar", {0, 0}, {0, 100});
    UiRect& barRect = *bar.getComponent<UiRect>();
    barRect.anchorMin = {0, 1};
    barRect.anchorMax = {1, 1};
    barRect.pivot = {0.5f, 1};
    GameObject& right = ui.element(bar, "Right", {-10, 0}, {80, 80});
    UiRect& rightRect = *right.getComponent<UiRect>();
    rightRect.anchorMin = rightRect.anchorMax = {1, 0.5f};
    rightRect.pivot = {1, 0.5f};
    GameObject& group = bar.createChild("Group");  // no UiRect: shifts what it holds
    group.transform().setLocalPosition({100, 0, 0});
    GameObject& inGroup = ui.element(group, "Item", {0, 0}, {20, 20});
    ui.canvas.setReferenceHeight(360.0f);  // 2 pixels per unit on a 720-high screen
    ui.go();

    const Screen wide = screenOf(1680, 720);
    // Bar hangs from the top edge: 100 units are 200 pixels, so y starts at 520. Right's outer
    // edge is 10 units, 20 pixels, in from 1680, and at 160 wide it starts at 1500.
    EXPECT_EQ(barRect.screenRectOn(wide), (Rect{0, 520, 1680, 200}));
    EXPECT_EQ(rightRect.screenRectOn(wide), (Rect{1500, 540, 160, 160}));
    // Bar's centre is (840, 620). Group moves Item 100 units, 200 pixels, to the right, to (1040,
    // 620): the shift counts from the centre of Bar's rectangle, though its pivot is on the top
    // edge.
    EXPECT_EQ(inGroup.getComponent<UiRect>()->screenRectOn(wide), (Rect{1020, 600, 40, 40}));
    const Screen narrow = screenOf(960, 720);
    EXPECT_EQ(rightRect.screenRectOn(narrow), (Rect{780, 540, 160, 160}));
}

TEST(Layout, TheCanvasMatchesHeightWidthFitsTheWholeReferenceOrKeepsALandscapeLayoutWhole) {
    UiWorld ui;
    ui.canvas.setReferenceWidth(1280.0f);
    ui.canvas.setReferenceHeight(720.0f);
    struct Case {
        CanvasMatch match;
        glm::vec2 screen;
        float scale;
    };
    // Height gives screen height / 720, Width gives screen width / 1280 and Fit the smaller of the
    // two. Landscape takes the smaller of height / 720 and width / 960, where 960 is 720 * 4 / 3:
    // 720 x 1280 gives 720 / 960 = 0.75, and 1280 x 1024 gives 1280 / 960 rather than 1024 / 720.
    const Case cases[] = {
        {CanvasMatch::Height, {960, 720}, 1.0f},
        {CanvasMatch::Height, {2340, 1080}, 1.5f},
        {CanvasMatch::Width, {960, 720}, 0.75f},
        {CanvasMatch::Width, {2560, 1080}, 2.0f},
        {CanvasMatch::Fit, {960, 720}, 0.75f},
        {CanvasMatch::Fit, {1680, 720}, 1.0f},
        {CanvasMatch::Fit, {2560, 1440}, 2.0f},
        // From 4:3 to 21:9 by height; narrower, upright too, the width holds a 4:3 screen's.
        {CanvasMatch::Landscape, {1680, 720}, 1.0f},
        {CanvasMatch::Landscape, {960, 720}, 1.0f},
        {CanvasMatch::Landscape, {2340, 1080}, 1.5f},
        {CanvasMatch::Landscape, {720, 1280}, 0.75f},
        {CanvasMatch::Landscape, {1080, 2340}, 1.125f},
        {CanvasMatch::Landscape, {1280, 1024}, 4.0f / 3.0f},
        {CanvasMatch::Height, {720, 1280}, 1280.0f / 720.0f},
    };
    for (const Case& c : cases) {
        ui.canvas.match = c.match;
        EXPECT_FLOAT_EQ(ui.canvas.scaleFactorOn(screenOf(c.screen.x, c.screen.y)), c.scale)
            << static_cast<int>(c.match) << " on " << c.screen.x << "x" << c.screen.y;
    }
    logRecord::clear();
    ui.canvas.setReferenceWidth(-1.0f);
    EXPECT_FLOAT_EQ(ui.canvas.referenceWidth(), 1280.0f);
    EXPECT_EQ(logRecord::size(), 1u);
}

TEST(Layout, CanvasChildrenKeepToTheSafeAreaUnlessTheyIgnoreIt) {
    UiWorld ui;
    GameObject& pause = ui.element("Pause", {20, -20}, {80, 80});
    UiRect& pauseRect = *pause.getComponent<UiRect>();
    pauseRect.anchorMin = pauseRect.anchorMax = pauseRect.pivot = {0, 1};
    GameObject& inside = ui.element(pause, "Icon", {0, 0}, {40, 40});
    GameObject& backdrop = ui.element("Backdrop", {0, 0}, {0, 0});
    UiRect& backdropRect = *backdrop.getComponent<UiRect>();
    backdropRect.anchorMin = {0, 0};
    backdropRect.anchorMax = {1, 1};
    backdropRect.ignoreSafeArea = true;
    ui.go();

    Screen notched = screenOf(1560, 720);
    notched.safeLeft = 90;
    notched.safeRight = 30;
    notched.safeTop = 10;
    // The safe area spans x 90 to 1530 and y 0 to 710. Pause's top-left corner is 20 in from its
    // corner, at (110, 690), and a height of 80 puts the bottom at 610. Icon is centred in Pause,
    // so the insets reach it through its parent and are not added again.
    EXPECT_EQ(pauseRect.screenRectOn(notched), (Rect{110, 610, 80, 80}));
    EXPECT_EQ(inside.getComponent<UiRect>()->screenRectOn(notched), (Rect{130, 630, 40, 40}));
    EXPECT_EQ(backdropRect.screenRectOn(notched), (Rect{0, 0, 1560, 720}));
    EXPECT_EQ(notched.safeArea(), (Rect{90, 0, 1440, 710}));
}

// A full-screen panel: its backdrop covers the screen, its card centres in the safe area and a
// button in the card's corner stays clear of the notch; a dimming layer that ignores the safe
// area too covers the backdrop whole. A backdrop moved rigidly carries its content along.
TEST(Layout, ElementsInABackdropKeepToTheSafeAreaUnlessTheyIgnoreItToo) {
    UiWorld ui;
    GameObject& backdrop = ui.element("Backdrop", {0, 0}, {0, 0});
    UiRect& backdropRect = *backdrop.getComponent<UiRect>();
    backdropRect.anchorMin = {0, 0};
    backdropRect.anchorMax = {1, 1};
    backdropRect.ignoreSafeArea = true;
    UiRect& card = *ui.element(backdrop, "Card", {0, 0}, {600, 400}).getComponent<UiRect>();
    UiRect& corner = *ui.element(backdrop, "Close", {10, -10}, {60, 60}).getComponent<UiRect>();
    corner.anchorMin = corner.anchorMax = corner.pivot = {0, 1};
    UiRect& dim = *ui.element(backdrop, "Dim", {0, 0}, {0, 0}).getComponent<UiRect>();
    dim.anchorMin = {0, 0};
    dim.anchorMax = {1, 1};
    dim.ignoreSafeArea = true;
    ui.go();

    Screen notched = screenOf(1560, 720);
    notched.safeLeft = 84;
    notched.safeBottom = 40;
    // The safe area is x 84..1560, y 40..720: its middle (822, 380).
    EXPECT_EQ(card.screenRectOn(notched), (Rect{822 - 300, 380 - 200, 600, 400}));
    EXPECT_EQ(corner.screenRectOn(notched), (Rect{94, 650, 60, 60}));
    EXPECT_EQ(dim.screenRectOn(notched), (Rect{0, 0, 1560, 720}));
    EXPECT_EQ(card.screenRectOn(screenOf(1280, 720)), (Rect{340, 160, 600, 400}));

    backdropRect.setAnchoredPosition({100, 0});
    EXPECT_EQ(card.screenRectOn(notched), (Rect{922 - 300, 380 - 200, 600, 400}));
}

// A backdrop whose content keeps out of a 310 x 390 corner at its top-left (a banner there):
// the card and what lies on it move right together where the card would reach into it; they stay
// centred where it fits beside the corner or passes below it.
TEST(Layout, ABackdropsContentMovesRightOutOfTheCornerItKeepsClearOf) {
    UiWorld ui;
    GameObject& backdrop = ui.element("Backdrop", {0, 0}, {0, 0});
    UiRect& b = *backdrop.getComponent<UiRect>();
    b.anchorMin = {0, 0};
    b.anchorMax = {1, 1};
    b.ignoreSafeArea = true;
    b.clearLeft = 310;
    b.clearTop = 390;
    UiRect& card = *ui.element(backdrop, "Card", {0, 0}, {640, 440}).getComponent<UiRect>();
    // Laid on the card by position only: it is the backdrop's child, so it must get the same shift
    // as the card to stay on it.
    UiRect& button = *ui.element(backdrop, "Ok", {0, -100}, {200, 60}).getComponent<UiRect>();
    ui.go();
    struct Case {
        const char* name;
        Screen screen;
        float cardX;  // the card's left edge
    };
    Screen notched = screenOf(1560, 720);
    notched.safeLeft = 84;
    // At 4:3 a centred card would start at (960 - 640) / 2 = 160, inside the 310, so it starts at
    // 310. At 16:9 it starts at 320 and is left alone. Upright the scale is 720 / 960 = 0.75: the
    // card's top is at 640 + 165 = 805 and the corner ends at 1280 - 292.5 = 987.5, so they do not
    // meet. At 5:4 the scale is 900 / 960, and the 310 shrinks with it.
    const Case cases[] = {
        {"4:3: beside the corner", screenOf(960, 720), 310},
        {"16:9: centred, clear of it", screenOf(1280, 720), 320},
        {"notch left: centred in the safe area", notched, 84 + (1476 - 640) / 2.0f},
        {"upright: centred, below it", screenOf(720, 1280), (720 - 640 * 0.75f) / 2},
        {"5:4: beside it, at the canvas' scale", screenOf(900, 720), 310 * 0.9375f},
    };
    for (const Case& c : cases) {
        const Rect r = card.screenRectOn(c.screen);
        EXPECT_FLOAT_EQ(r.x, c.cardX) << c.name;
        EXPECT_FLOAT_EQ(button.screenRectOn(c.screen).center().x, r.center().x)
            << c.name << ": what lies on the card moves with it";
    }
}

// A row centres the shown ones among its items together, in order, whichever of them shows.
TEST(Layout, ARowCentresTheItemsShownTogether) {
    UiWorld ui;
    UiRect& a = *ui.element("A", {0, 0}, {280, 90}).getComponent<UiRect>();
    UiRect& b = *ui.element("B", {0, 0}, {150, 74}).getComponent<UiRect>();
    RowLayout& row = ui.canvasObject->addComponent<RowLayout>();
    row.items = {Ref<UiRect>(&a), Ref<UiRect>(&b)};
    row.spacing = 24;
    row.center = {0, 10};
    ui.go();
    struct Case {
        bool aShown, bShown;
        float ax, bx;
    };
    // Both shown: 280 + 24 + 150 = 454, so the row starts at -227; A's centre is -227 + 140 = -87
    // and B's is 227 - 75 = 152. With one shown no spacing counts and it sits at the centre.
    for (const Case& c :
         {Case{true, true, -87, 152}, Case{true, false, 0, 0}, Case{false, true, 0, 0}}) {
        a.gameObject().setActive(c.aShown);
        b.gameObject().setActive(c.bShown);
        row.arrange();
        if (c.aShown) EXPECT_EQ(a.anchoredPosition(), glm::vec2(c.ax, 10)) << c.aShown << c.bShown;
        if (c.bShown) EXPECT_EQ(b.anchoredPosition(), glm::vec2(c.bx, 10)) << c.aShown << c.bShown;
    }
}

}  // namespace
}  // namespace ls
