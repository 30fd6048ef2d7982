// The inspector's panels, drawn in a headless ImGui frame: what a click over them belongs to, and
// which object stays selected when the scene is rebuilt.

#include <gtest/gtest.h>
#include <imgui.h>

#include "desktop/inspector.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/services/services.h"
#include "tests/support/temp_dir.h"

namespace ls {
namespace {

class InspectorTest : public ::testing::Test {
protected:
    InspectorTest()
        : opened(Services::open(ServicesConfig{dir / "data", Settings{}, 1})),
          scenes(world, registry, dir.path()),
          inspector(world, registry, scenes, *opened.services) {
        // The context must exist before `GetIO` or any other ImGui call.
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(screen.x, screen.y);
        // Without a file name ImGui neither loads nor saves window layout, so no run can affect
        // the next.
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // No renderer is attached, so the font atlas has to be built by hand before the first
        // `NewFrame`. Asking for its pixels does that; the pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        world.step();
    }
    ~InspectorTest() override { ImGui::DestroyContext(); }

    void frame() {
        ImGui::NewFrame();
        inspector.draw(screen);
        // Closes the frame, which ImGui requires before the next `NewFrame`; the draw data goes
        // nowhere.
        ImGui::Render();
    }

    // Members are built in this order and destroyed in reverse: the directory comes before the
    // services and scenes that use its path, and the inspector last, as it is given the others.
    test::TempDir dir;
    OpenedServices opened;
    World world;
    Registry registry;
    SceneManager scenes;
    Inspector inspector;
    const glm::vec2 screen{1280, 720};
};

TEST_F(InspectorTest, AClickOnItsPanelsIsItsOwnFromTheFirstFrame) {
    EXPECT_FALSE(inspector.covers({100, 360}, screen)) << "hidden, it covers nothing";
    inspector.setVisible(true);
    frame();
    // The scene tree at the left edge, the selected object at the right, the game between.
    EXPECT_TRUE(inspector.covers({100, 700}, screen));
    EXPECT_TRUE(inspector.covers({1200, 20}, screen));
    EXPECT_FALSE(inspector.covers({640, 360}, screen));
}

TEST_F(InspectorTest, TheSelectionStaysOnItsPathWhenTheObjectIsMadeAgain) {
    GameObject& root = world.createObject("Room");
    inspector.select(&root.createChild("Lamp"));
    frame();
    world.destroy(root);
    world.step();
    // A frame drawn while the object is gone must drop the selection but remember its path for
    // later.
    frame();
    EXPECT_EQ(inspector.selected(), nullptr);
    GameObject& again = world.createObject("Room").createChild("Lamp");
    frame();
    EXPECT_EQ(inspector.selected(), &again) << "a live reload rebuilds /Room/Lamp";
    // Clearing the selection must forget the path as well, or the lamp made below would be
    // selected again.
    inspector.select(nullptr);
    world.destroy(again);
    world.step();
    world.createObject("Room").createChild("Lamp");
    frame();
    EXPECT_EQ(inspector.selected(), nullptr) << "nothing chosen, nothing comes back";
}

}  // namespace
}  // namespace ls
