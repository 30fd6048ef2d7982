// Picking objects in the 3D view for the inspector: the nearest shape the click's ray goes into.

#include <gtest/gtest.h>

#include "desktop/inspector_pick.h"
#include "platform/core/world.h"
#include "platform/media/renderers.h"

namespace ls {
namespace {

class PickTest : public ::testing::Test {
protected:
    PickTest() {
        camera.position = {0, 1, -10};  // looking down +Z at the origin
        world.step();
    }

    GameObject& shape(const char* name, glm::vec3 at, MeshShape mesh = MeshShape::Box) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<MeshRenderer>().mesh.shape = mesh;
        return o;
    }
    GameObject* pick(glm::vec2 point) { return pickObject(world, camera, screen, point); }

    World world;
    CameraView camera;
    const glm::vec2 screen{1280, 720};
    const glm::vec2 centre{640, 360};
};

TEST_F(PickTest, TheNearestShapeOnTheRayIsPicked) {
    shape("Far", {0, 1, 5});
    GameObject& near = shape("Near", {0, 1, 0});
    EXPECT_EQ(pick(centre), &near);
    near.setActive(false);
    EXPECT_EQ(pick(centre)->name(), "Far");
}

TEST_F(PickTest, AClickBesideEveryShapePicksNothing) {
    shape("Box", {0, 1, 0});
    EXPECT_EQ(pick({40, 40}), nullptr);
    EXPECT_EQ(pickObject(world, camera, {0, 0}, centre), nullptr);
}

TEST_F(PickTest, ShapesAreTheirOwnSizeScaledAndTurnedWithTheirObject) {
    // A capsule reaches a unit above its centre; a box only half a unit.
    shape("Capsule", {-3, 1, 0}, MeshShape::Capsule);
    GameObject& wide = shape("Wide", {3, 1, 0});
    wide.transform().setLocalScale({4, 1, 1});
    const auto at = [&](glm::vec3 p) {
        return *projectToScreen(camera.viewProjection(screen), screen, p);
    };
    EXPECT_EQ(pick(at({-3, 1.8f, 0}))->name(), "Capsule");
    EXPECT_EQ(pick(at({4.8f, 1, 0})), &wide);
    EXPECT_EQ(pick(at({3, 1.8f, 0})), nullptr);
}

// Shapes keep the sizes they are drawn at: a flat plane is picked from above, a torus only where
// its ring is.
TEST_F(PickTest, FlatAndThinShapesArePickedWhereTheyAreDrawn) {
    GameObject& ground = shape("Ground", {0, 0, 0}, MeshShape::Plane);
    GameObject& ring = shape("Ring", {3, 1, 0}, MeshShape::Torus);
    const auto at = [&](glm::vec3 p) {
        return *projectToScreen(camera.viewProjection(screen), screen, p);
    };
    EXPECT_EQ(pick(at({-2, 0, 3})), &ground);
    EXPECT_EQ(pick(at({3.45f, 1, 0})), &ring);
    EXPECT_EQ(pick(at({3, 1.3f, 0})), nullptr) << "above the ring is nothing";
}

}  // namespace
}  // namespace ls
