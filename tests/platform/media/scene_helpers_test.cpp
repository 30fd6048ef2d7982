// The small scene helpers: an object shown while an animator bool is set (or clear), one child
// shown by name, and an object kept facing a target.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/world.h"
#include "platform/media/animator.h"
#include "platform/media/look_at.h"
#include "platform/media/show_one_child.h"
#include "platform/media/show_while_bool.h"

namespace ls {
namespace {

AssetRef<AnimatorController> doorController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "door";
    c->parameters = {{"open", AnimatorParamKind::Bool, 0}};
    return c;
}

struct HelperWorld {
    World world;
    std::unique_ptr<Scene> owned = world.newScene("helpers");
    Scene& scene = *owned;
    HelperWorld() { world.setActiveSceneNow(std::move(owned)); }
};

TEST(ShowWhileBool, ShowsItsTargetWhileTheBoolIsSetAndTheInvertedOneWhileItIsClear) {
    HelperWorld w;
    GameObject& door = w.scene.createRoot("Door");
    Animator& animator = door.addComponent<Animator>();
    animator.setController(doorController());
    GameObject& closed = door.createChild("Closed");
    GameObject& open = door.createChild("Open");
    auto& showOpen = door.addComponent<ShowWhileBool>();
    showOpen.animator = Ref<Animator>(&animator);
    showOpen.parameter = "open";
    showOpen.target = Ref<GameObject>(&open);
    auto& showClosed = door.addComponent<ShowWhileBool>();
    showClosed.animator = Ref<Animator>(&animator);
    showClosed.parameter = "open";
    showClosed.target = Ref<GameObject>(&closed);
    showClosed.invert = true;

    w.world.step();
    EXPECT_TRUE(closed.activeSelf());
    EXPECT_FALSE(open.activeSelf());
    animator.setBool("open", true);
    w.world.step();
    EXPECT_FALSE(closed.activeSelf());
    EXPECT_TRUE(open.activeSelf());
    // A parameter the controller lacks leaves the target as it is.
    showOpen.parameter = "ajar";
    animator.setBool("open", false);
    w.world.step();
    EXPECT_TRUE(open.activeSelf());
    EXPECT_TRUE(closed.activeSelf());
}

TEST(ShowOneChild, ShowsTheNamedChildAloneAndIgnoresANameNoChildHas) {
    HelperWorld w;
    GameObject& looks = w.scene.createRoot("Looks");
    GameObject& mother = looks.createChild("Mother");
    GameObject& daughter = looks.createChild("Daughter");
    auto& show = looks.addComponent<ShowOneChild>();
    show.Show("Daughter");
    EXPECT_FALSE(mother.activeSelf());
    EXPECT_TRUE(daughter.activeSelf());
    show.Show("Grandma");
    EXPECT_TRUE(daughter.activeSelf());
    EXPECT_EQ(show.shown, "Daughter");
    show.Show("Mother");
    EXPECT_TRUE(mother.activeSelf());
    EXPECT_FALSE(daughter.activeSelf());
}

TEST(LookAt, FacesItsTargetEachFrameAndKeepsItsWayWhenOnTopOfIt) {
    HelperWorld w;
    GameObject& camera = w.scene.createRoot("Camera");
    GameObject& focus = w.scene.createRoot("Focus");
    camera.addComponent<LookAt>().target = Ref<GameObject>(&focus);
    focus.transform().setPosition({5, 0, 0});
    w.world.step();
    EXPECT_NEAR(camera.transform().forward().x, 1.0f, 1e-4f);
    focus.transform().setPosition({0, 0, -5});
    w.world.step();
    EXPECT_NEAR(camera.transform().forward().z, -1.0f, 1e-4f);
    focus.transform().setPosition({0, 0, 0});
    w.world.step();
    EXPECT_NEAR(camera.transform().forward().z, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace ls
