#include <gtest/gtest.h>

#include "platform/core/log.h"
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
    EXPECT_EQ(rect.screenRect(),
              (Rect{820, 440, 80, 40}));  // centre (860, 460), bottom-left origin

    rect.setAnchoredPosition({-10, 0});
    EXPECT_FLOAT_EQ(item.transform().position().x, 90.0f);
    item.transform().setLocalPosition({5, 6, 0});  // moved as a transform: the rectangle follows
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(5, 6));

    ui.canvas.setScaleFactor(1.5f);
    EXPECT_FLOAT_EQ(ui.canvas.scaleFactor(), 1.5f);
    ui.canvas.setScaleFactor(0.0f);
    EXPECT_FLOAT_EQ(ui.canvas.scaleFactor(), 2.0f);
}

TEST(Layout, AnElementLaidOutInTheSceneKeepsItsTransformWhenNoAnchoredPositionIsGiven) {
    UiWorld ui;
    GameObject& o = ui.canvasObject->createChild("Placed");
    o.transform().setLocalPosition({30, -40, 0});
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
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(leaf), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(outer), 0.5f);

    logRecord::clear();
    ui.canvas.setReferenceHeight(0.0f);
    EXPECT_FLOAT_EQ(ui.canvas.referenceHeight(), 720.0f);
    EXPECT_EQ(logRecord::size(), 1u);
}

}  // namespace
}  // namespace ls
