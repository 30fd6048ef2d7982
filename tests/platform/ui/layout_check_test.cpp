// The layout check on small canvases, one fault each: what it reports and what it lets pass.

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/graphics.h"
#include "platform/ui/layout_check.h"
#include "tests/platform/ui/ui_world.h"

namespace ls {
namespace {

struct Fixture {
    UiWorld ui;  // reference 720 high: one unit a pixel on the check's screens

    GameObject& button(GameObject& parent, const char* name, glm::vec2 at, glm::vec2 size) {
        GameObject& o = ui.element(parent, name, at, size);
        o.addComponent<Image>();
        o.addComponent<Button>();
        return o;
    }
    GameObject& button(const char* name, glm::vec2 at, glm::vec2 size) {
        return button(*ui.canvasObject, name, at, size);
    }
    GameObject& label(GameObject& parent, const char* name, glm::vec2 size, std::string text,
                      int fontSize) {
        GameObject& o = ui.element(parent, name, {0, 0}, size);
        Text& t = o.addComponent<Text>();
        t.text = std::move(text);
        t.fontSize = fontSize;
        return o;
    }
    std::vector<LayoutProblem> check(const LayoutOptions& options = {}) {
        return checkLayout(*ui.building, options);
    }
};

std::string joined(const std::vector<LayoutProblem>& problems) {
    std::string s;
    for (const LayoutProblem& p : problems) s += p.path + ": " + p.what + "\n";
    return s;
}

TEST(LayoutCheck, AnElementOffTheNarrowScreensIsReportedWithItsPathAndScreens) {
    Fixture f;
    f.button("Wide", {560, 0}, {200, 80});  // ends at 1300 on 1280: off 4:3, 16:9 and upright
    GameObject& pinned = f.button("Pinned", {-20, 200}, {200, 80});
    UiRect& r = *pinned.getComponent<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {1, 0.5f};  // right edge on every screen
    const auto problems = f.check();
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_EQ(problems[0].path, "/Canvas/Wide");
    EXPECT_EQ(problems[0].what.rfind(
                  "is not wholly on the screen at 4:3, 16:9, 9:16 upright, 19.5:9 upright (", 0),
              0u)
        << problems[0].what;
}

TEST(LayoutCheck, OverlappingControlsAreReportedButTouchingOnesAndCoveredOnesAreNot) {
    Fixture f;
    f.button("A", {-100, 0}, {120, 60});
    f.button("B", {-20, 0}, {120, 60});   // overlaps A by 40
    f.button("C", {100, 0}, {120, 60});   // touches B's right edge
    f.button("D", {0, -200}, {100, 60});  // under the panel when it shows
    GameObject& panel = f.ui.element("Panel", {0, 0}, {0, 0});
    UiRect& cover = *panel.getComponent<UiRect>();
    cover.anchorMin = {0, 0};
    cover.anchorMax = {1, 1};
    panel.addComponent<Image>();
    panel.setActive(false);
    f.button(panel, "Ok", {0, -200}, {100, 60});
    const auto problems = f.check();
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_EQ(problems[0].path, "/Canvas/A");
    EXPECT_EQ(problems[0].what.rfind("overlaps /Canvas/B, which also takes the pointer at 4:3, "
                                     "16:9, 19.5:9, 21:9",
                                     0),
              0u)
        << problems[0].what;
}

TEST(LayoutCheck, TextThatDoesNotFitItsBoxIsReportedInHiddenPanelsToo) {
    Fixture f;
    f.label(*f.ui.canvasObject, "Fits", {300, 60}, "Play", 40);
    f.label(*f.ui.canvasObject, "Long", {120, 40}, "Watch and skip", 30);  // two lines: too high
    GameObject& panel = f.ui.element("Panel", {0, 0}, {600, 400});
    panel.setActive(false);
    f.label(panel, "Word", {100, 100}, "Extraordinary", 40);  // one word wider than the box
    const auto problems = f.check();
    ASSERT_EQ(problems.size(), 2u) << joined(problems);
    EXPECT_EQ(problems[0].path, "/Canvas/Long");
    EXPECT_NE(problems[0].what.find("text \"Watch and skip\" does not fit its box"),
              std::string::npos);
    EXPECT_EQ(problems[1].path, "/Canvas/Panel/Word");
}

TEST(LayoutCheck, ControlsUnderAReservedAreaAreReportedOnlyWhereItIsReserved) {
    Fixture f;
    GameObject& corner = f.button("Corner", {10, -10}, {80, 80});
    UiRect& r = *corner.getComponent<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 1};
    GameObject& panel = f.ui.element("Panel", {0, 0}, {600, 400});
    panel.setActive(false);
    f.button(panel, "Inside", {-200, 0}, {80, 80});
    LayoutOptions options;
    options.reserved = [&](const GameObject* shown, const Screen& screen) {
        std::vector<ReservedArea> areas{{"the banner", {0, screen.size.y - 50, 320, 50}}};
        if (shown == &panel) areas.push_back({"the panel ad", {0, 0, 250, screen.size.y}});
        return areas;
    };
    const auto problems = f.check(options);
    ASSERT_EQ(problems.size(), 2u) << joined(problems);
    EXPECT_EQ(problems[0].path, "/Canvas/Corner");
    EXPECT_EQ(problems[0].what.rfind("takes the pointer under the banner at 4:3", 0), 0u);
    EXPECT_EQ(problems[1].path, "/Canvas/Panel/Inside");
    EXPECT_EQ(
        problems[1].what.rfind("takes the pointer under the panel ad at 4:3, 9:16 upright (", 0),
        0u)
        << problems[1].what;
}

// A banner that opens with a panel covers what of the panel lies under it, not only controls;
// the panel's backdrop, under everything by design, and the scene behind are left alone.
TEST(LayoutCheck, APanelsCardUnderTheBannerThatOpensWithItIsReported) {
    Fixture f;
    f.label(*f.ui.canvasObject, "Behind", {300, 60}, "Score", 30);  // not the panel's
    GameObject& panel = f.ui.element("Panel", {0, 0}, {0, 0});
    UiRect& full = *panel.getComponent<UiRect>();
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    full.ignoreSafeArea = true;
    panel.addComponent<Image>();
    panel.setActive(false);
    f.ui.element(panel, "Card", {0, 0}, {640, 440}).addComponent<Image>();
    LayoutOptions options;
    options.screens = {standardLayoutScreens()[0], standardLayoutScreens()[1]};  // 4:3, 16:9
    options.reserved = [&](const GameObject* shown, const Screen& screen) {
        std::vector<ReservedArea> areas;
        if (shown == &panel)
            areas.push_back({"the banner", {5, screen.size.y - 305, 300, 250}, true});
        return areas;
    };
    const auto problems = f.check(options);
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_EQ(problems[0].path, "/Canvas/Panel/Card");
    EXPECT_EQ(problems[0].what.rfind("shows under the banner at 4:3 (", 0), 0u) << problems[0].what;
}

TEST(LayoutCheck, ControlsAndTextUnderTheNotchAreReportedOnTheSideItIsOn) {
    Fixture f;
    // A tap-anywhere backdrop over the whole screen, notch included: that is what it is for.
    GameObject& backdrop = f.button("Backdrop", {0, 0}, {0, 0});
    UiRect& full = *backdrop.getComponent<UiRect>();
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    full.ignoreSafeArea = true;
    // Laid out in the backdrop, and kept out of the notch by it all the same.
    GameObject& close = f.button(backdrop, "Close", {-20, -20}, {80, 80});
    UiRect& topRight = *close.getComponent<UiRect>();
    topRight.anchorMin = topRight.anchorMax = topRight.pivot = {1, 1};
    GameObject& caption = f.label(backdrop, "Caption", {200, 60}, "Tap to go on", 30);
    UiRect& left = *caption.getComponent<UiRect>();
    left.anchorMin = left.anchorMax = left.pivot = {0, 0.5f};
    // A label pushed out past the left edge of the safe area: off the screen without a notch on
    // the left, under the notch with one. A label in a dimming layer over the backdrop (both
    // ignore the safe area) keeps clear of the notch like the backdrop's own content.
    GameObject& tab = f.label(*f.ui.canvasObject, "Tab", {200, 60}, "Tap to go on", 30);
    UiRect& pushed = *tab.getComponent<UiRect>();
    pushed.anchorMin = pushed.anchorMax = pushed.pivot = {0, 0.5f};
    pushed.setAnchoredPosition({-30, 0});
    GameObject& dim = f.ui.element(backdrop, "Dim", {0, 0}, {0, 0});
    UiRect& whole = *dim.getComponent<UiRect>();
    whole.anchorMin = {0, 0};
    whole.anchorMax = {1, 1};
    whole.ignoreSafeArea = true;
    GameObject& note = f.label(dim, "Note", {200, 60}, "Paused", 30);
    UiRect& right = *note.getComponent<UiRect>();
    right.anchorMin = right.anchorMax = right.pivot = {1, 0.5f};
    const auto problems = f.check();
    ASSERT_EQ(problems.size(), 2u) << joined(problems);
    EXPECT_EQ(problems[0].path, "/Canvas/Tab");
    EXPECT_EQ(problems[0].what.rfind("is not wholly on the screen at 4:3, 16:9, 19.5:9, 21:9, "
                                     "9:16 upright, 19.5:9 notch right, 21:9 notch right, "
                                     "19.5:9 upright (",
                                     0),
              0u)
        << problems[0].what;
    EXPECT_EQ(problems[1].path, "/Canvas/Tab");
    EXPECT_EQ(problems[1].what.rfind("shows text under the notch at 19.5:9 notch left, "
                                     "21:9 notch left (",
                                     0),
              0u)
        << problems[1].what;
}

}  // namespace
}  // namespace ls
