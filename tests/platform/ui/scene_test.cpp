/*
 * Writes a small menu scene to a temporary folder, loads it through the scene manager and taps its
 * button with queued pointer events. The UI types are registered before the load, since the scene
 * refers to components by name. The tap runs the button's event list, which writes to the slider
 * on the sibling object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/register.h"
#include "platform/ui/slider.h"

namespace ls {
namespace {

// Widgets as a scene file declares them, wired by event lists, clicked through the event system.
TEST(UiScene, AWidgetSceneLoadsAndItsButtonDrivesASliderThroughTheClamp) {
    const auto root = std::filesystem::temp_directory_path() / "lifesim_ui_scene_test";
    // A failed ASSERT returns before the cleanup at the end, so leftovers of an earlier run are
    // removed first.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Menu.json") << R"({ "name": "Menu", "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas", "referenceHeight": 360 } ],
        "children": [
          { "name": "Bar", "components": [
              { "type": "UiRect", "anchoredPosition": [0, 100], "size": [200, 20] },
              { "type": "Slider", "value": 5, "maxValue": 10 } ] },
          { "name": "Ok", "components": [
              { "type": "UiRect", "anchoredPosition": [50, -60], "size": [80, 40] },
              { "type": "Image", "color": [1, 1, 1, 1] },
              { "type": "Button", "onClick": [
                  { "target": "../Bar", "call": "Slider.value", "arg": 12.5 } ] } ] } ] } ] })";

    Registry registry;
    registerUi(registry);
    World world;
    SceneManager& scenes = world.addSystem<SceneManager>(world, registry, root);
    EventSystem& events = world.addSystem<EventSystem>();
    ASSERT_TRUE(scenes.loadSceneNow("Menu").ok());

    GameObject* bar = world.find("/Canvas/Bar");
    GameObject* ok = world.find("/Canvas/Ok");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(ok, nullptr);
    Slider& slider = *bar->getComponent<Slider>();
    EXPECT_EQ(slider.value(), 5.0f);  // the range is set before the value
    EXPECT_EQ(ok->transform().position(), glm::vec3(50, -60, 0));

    // Pressed where it is drawn: 2 pixels per unit, bottom-left origin.
    events.queuePointerDown({640 + 100, 360 - 120});
    // Ok sits at (50, -60), so at scale 720 / 360 = 2 the tap is 100 right of and 120 below the
    // centre (640, 360). Press and release are both handled in one step.
    events.queuePointerUp({640 + 100, 360 - 120});
    world.step();
    // The event's argument 12.5 exceeds maxValue 10, so 10 is stored.
    EXPECT_EQ(slider.value(), 10.0f);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace ls
