// The care item's drag and healing steps on objects made in code: pointer movement in canvas
// units, the healing on the 101st contact, the snap back during a drag, a second healing.
#include <gtest/gtest.h>

#include "minigames/drag_drop.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"

namespace ls {
namespace {

// Calls the drag and trigger handlers directly, with no pointer or physics system behind them, so
// contact counts and movements are exact. Only the timed wait depends on world.step().
class DragDropTest : public ::testing::Test {
protected:
    DragDropTest() {
        // A factor other than 1 keeps pixels and canvas units apart: a movement left undivided
        // would put the item in a different place.
        canvas.addComponent<Canvas>().setScaleFactor(2.0f);
        slot.addComponent<UiRect>().setAnchoredPosition({-150, -100});
        item.addComponent<UiRect>().setAnchoredPosition({-150, -100});
        group = &item.addComponent<CanvasGroup>();
        care = &item.addComponent<DragDrop>();
        bar = &barObject.addComponent<Slider>();
        barObject.setActive(false);
        wound.setTag("Wound");

        care->slot = Ref<GameObject>(slot);
        care->canvas = Ref<Canvas>(canvas.getComponent<Canvas>());
        care->slidebar = Ref<Slider>(bar);
        care->cotton = Ref<GameObject>(cotton);
        care->payodine = Ref<GameObject>(payodine);
        care->payodinedots = Ref<GameObject>(dots);
        care->KidHealedMat = Ref<GameObject>(healed);
        care->KidAmagedMat = Ref<GameObject>(wounded);
        care->EventWait = 0.5f;
        care->Events.addListener([this] { ++healings; });
        care->WaitEvents.addListener([this] { ++waits; });
        // These three start hidden while payodine and wounded stay visible, so that healing has to
        // flip all five and a forgotten switch fails a check.
        cotton.setActive(false);
        dots.setActive(false);
        healed.setActive(false);
        logRecord::clear();
    }

    glm::vec2 itemPosition() const { return item.getComponent<UiRect>()->anchoredPosition(); }
    void touch(GameObject& other, int steps) {
        for (int i = 0; i < steps; ++i) care->onTriggerStay2D(other);
    }
    static PointerEventData moved(glm::vec2 delta) {
        PointerEventData e;
        e.delta = delta;
        return e;
    }

    // Has to stay ahead of the objects below: their references are initialised from it, in
    // declaration order.
    World world;
    GameObject& canvas = world.createObject("Canvas");
    GameObject& slot = canvas.createChild("Slot");
    GameObject& item = canvas.createChild("Item");
    GameObject& barObject = canvas.createChild("Bar");
    GameObject& wound = world.createObject("Wound");
    GameObject& stranger = world.createObject("Stranger");
    GameObject& cotton = world.createObject("Cotton");
    GameObject& payodine = world.createObject("Payodine");
    GameObject& dots = world.createObject("Dots");
    GameObject& healed = world.createObject("Healed");
    GameObject& wounded = world.createObject("Wounded");
    CanvasGroup* group = nullptr;
    DragDrop* care = nullptr;
    Slider* bar = nullptr;
    int healings = 0;
    int waits = 0;
};

TEST_F(DragDropTest, DragMovesByThePointerInCanvasUnits) {
    care->onBeginDrag({});
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);
    EXPECT_FALSE(group->blocksRaycasts);
    // Movements add up: -150 + 100/2 - 20/2 = -110 across, and -100 + 40/2 = -80 up.
    care->onDrag(moved({100, 40}));
    care->onDrag(moved({-20, 0}));
    EXPECT_EQ(itemPosition(), glm::vec2(-110, -80));  // (80, 40) pixels at scale factor 2
    // Ending a drag without healing also returns the item to the slot's position and undoes the
    // alpha and raycast changes made at its start.
    care->onEndDrag({});
    EXPECT_EQ(itemPosition(), glm::vec2(-150, -100));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts);
}

TEST_F(DragDropTest, AColliderThatIsNoWoundChangesNothing) {
    // More contacts than the 101 that heal a wound, so a stranger's contacts counted by mistake
    // would show in the bar and the log.
    touch(stranger, 150);
    EXPECT_FALSE(barObject.activeSelf());
    EXPECT_EQ(bar->value(), 0.0f);
    EXPECT_EQ(logRecord::count("Cjeck"), 0u);
}

TEST_F(DragDropTest, HealingSnapsBackMidDragAndTheDragGoesOnFromTheSlot) {
    care->onBeginDrag({});
    care->onDrag(moved({600, 200}));
    touch(wound, 100);
    EXPECT_TRUE(barObject.activeSelf());
    EXPECT_LT(bar->value(), 1.0f);  // 100 single-precision steps of 0.01 fall just short
    EXPECT_GT(bar->value(), 0.9999f);
    EXPECT_FALSE(healed.activeSelf());
    EXPECT_EQ(itemPosition(), glm::vec2(150, 0));

    // The bar is still just under full after 100 contacts, so it takes one more to heal; that same
    // call empties and hides the bar.
    touch(wound, 1);
    EXPECT_EQ(logRecord::count("Cjeck"), 101u);
    EXPECT_TRUE(healed.activeSelf());
    EXPECT_FALSE(wounded.activeSelf());
    EXPECT_TRUE(dots.activeSelf());
    EXPECT_FALSE(payodine.activeSelf());
    EXPECT_TRUE(cotton.activeSelf());
    EXPECT_TRUE(care->activecotton);
    EXPECT_EQ(bar->value(), 0.0f);
    EXPECT_FALSE(barObject.activeSelf());
    EXPECT_EQ(healings, 1);
    // Back in the slot with the finger still down: opaque, catching the pointer again.
    EXPECT_EQ(itemPosition(), glm::vec2(-150, -100));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts);
    // Movement is added to the item's current position, so the drag goes on from the slot: -150 +
    // 10/2 = -145. onDrag does not fade the item again.
    care->onDrag(moved({10, 0}));
    EXPECT_EQ(itemPosition(), glm::vec2(-145, -100));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(DragDropTest, TouchingAgainBeforeTheWaitHealsASecondTime) {
    touch(wound, 101);
    ASSERT_EQ(healings, 1);
    world.step();
    touch(wound, 1);  // the bar starts again from 0
    EXPECT_TRUE(barObject.activeSelf());
    EXPECT_NEAR(bar->value(), 0.01f, 1e-6f);
    touch(wound, 100);
    EXPECT_EQ(healings, 2);
    // At 1/60 s a frame, these and the step above make 29 frames, about 0.483 s, short of the 0.5
    // s wait; three more make 0.533 s and pass it. The second healing's wait runs one frame behind
    // the first.
    for (int i = 0; i < 28; ++i) world.step();
    EXPECT_EQ(waits, 0);
    for (int i = 0; i < 3; ++i) world.step();
    EXPECT_EQ(waits, 1);  // EventWait after the first healing
    EXPECT_FALSE(item.activeSelf());
    // Hiding the item ended the second run: its WaitEvents never comes.
    for (int i = 0; i < 60; ++i) world.step();
    EXPECT_EQ(waits, 1);
}

TEST_F(DragDropTest, AnyColliderLeavingHidesTheParticles) {
    GameObject& a = world.createObject("A");
    GameObject& b = world.createObject("B");
    care->onTriggerExit2D(stranger);  // no particles: nothing to do
    // Two entries show that the whole list is hidden, not just its first. The stranger has no
    // Wound tag, so leaving is not filtered by tag as staying is.
    care->Particles = {Ref<GameObject>(a), Ref<GameObject>(b)};
    care->onTriggerExit2D(stranger);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
}

}  // namespace
}  // namespace ls
