/*
 * Checks immediate-mode buttons: a press is queued by label or by point, and the onGui pass in the
 * next world.step() turns it into a true return from gui::button.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/gui.h"

namespace ls {
namespace {

// Draws two buttons every GUI pass and counts their presses.
class Overlay : public Component {
public:
    int first = 0, second = 0;
    void onGui() override {
        if (gui::button({700, 0, 200, 100}, "First")) ++first;
        if (gui::button({950, 0, 200, 100}, "Second")) ++second;
    }
};

TEST(Gui, APressedLabelIsTrueOnceAtTheNextPassAndTheButtonsAreRecorded) {
    World world;
    GuiSystem& gui = world.addSystem<GuiSystem>();
    auto scene = world.newScene("Test");
    Overlay& overlay = scene->createRoot("Overlay").addComponent<Overlay>();
    world.setActiveSceneNow(std::move(scene));

    // Two steps and a count of one: the first pass uses the press up. The record then holds two
    // buttons, not four, so it covers one pass.
    gui.pressLabel("Second");
    world.step();
    world.step();
    EXPECT_EQ(overlay.first, 0);
    EXPECT_EQ(overlay.second, 1);
    ASSERT_EQ(gui.buttons().size(), 2u);
    EXPECT_EQ(gui.buttons()[1].label, "Second");
    EXPECT_EQ(gui.buttons()[1].rect, (Rect{950, 0, 200, 100}));

    // (750, 50) lies in First, which spans 700 to 900 by 0 to 100.
    gui.clickAt({750, 50});  // interface pixels, top-left origin
    world.step();
    EXPECT_EQ(overlay.first, 1);
    EXPECT_TRUE(gui.buttons()[0].pressed);

    logRecord::clear();
    gui.pressLabel("Missing");
    world.step();
    EXPECT_TRUE(logRecord::contains("no immediate-mode button \"Missing\" was drawn to press"));
    EXPECT_FALSE(gui::button({0, 0, 10, 10}, "Missing"));  // dropped, not kept for later
}

}  // namespace
}  // namespace ls
