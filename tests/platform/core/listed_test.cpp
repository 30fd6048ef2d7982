/*
 * Checks the world's list of enabled components of a class that asks to be listed, and the order
 * comesBefore gives to components. The list follows the order of enabling and changes at once when
 * a component is enabled, disabled or destroyed, even between frames. comesBefore goes by place in
 * the object tree instead, so the two orders can differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace ls {
namespace {

class Marker : public Component {
public:
    static constexpr bool kListedByWorld = true;
    explicit Marker(std::string n) : name(std::move(n)) {}
    std::string name;
};

// Does not ask to be listed; one sits beside a Marker on A.
class Unlisted : public Component {};

std::vector<std::string> listed(const World& world) {
    std::vector<std::string> names;
    world.forEachListed<Marker>([&](Marker& m) { names.push_back(m.name); });
    return names;
}

using Names = std::vector<std::string>;

TEST(Listed, TheWorldListsTheEnabledInstancesOfAListedClassAsTheyComeAndGo) {
    World world;
    auto scene = world.newScene("S");
    GameObject& a = scene->createRoot("A");
    a.addComponent<Marker>("a");
    a.addComponent<Unlisted>();
    GameObject& child = a.createChild("Child");
    child.addComponent<Marker>("child");
    GameObject& off = scene->createRoot("Off");
    off.setActive(false);
    off.addComponent<Marker>("off");
    EXPECT_EQ(listed(world), Names{}) << "a scene being built is not in the world yet";

    world.setActiveSceneNow(std::move(scene));
    EXPECT_EQ(listed(world), (Names{"a", "child"}));

    GameObject& b = world.createObject("B");
    Marker& mb = b.addComponent<Marker>("b");
    EXPECT_EQ(listed(world), (Names{"a", "child", "b"})) << "added to an active object: at once";

    mb.setEnabled(false);
    // Takes out two markers, a's own and the child's, though the child's own active flag and both
    // components' enabled flags are untouched.
    a.setActive(false);  // its child goes with it
    EXPECT_EQ(listed(world), Names{});
    world.step();  // the holes are closed at the end of the frame
    EXPECT_EQ(listed(world), Names{});

    // Switched on in a new order, so the list can't just return to its old one: off now leads, and
    // child follows a because activating the parent reaches it.
    off.setActive(true);
    a.setActive(true);
    mb.setEnabled(true);
    EXPECT_EQ(listed(world), (Names{"off", "a", "child", "b"})) << "in the order enabled";

    world.destroy(child);
    world.destroy(mb);
    EXPECT_EQ(listed(world), (Names{"off", "a"})) << "destroyed: gone at once";
    world.step();
    EXPECT_EQ(listed(world), (Names{"off", "a"}));

    // A scene swap: the old scene's go, the objects kept across loads stay.
    world.keepAcrossLoads(off);
    auto next = world.newScene("T");
    next->createRoot("C").addComponent<Marker>("c");
    world.swapSceneAtNextFrame(std::move(next));
    world.step();
    // a went with the old scene; off kept its place ahead of the new scene's c.
    EXPECT_EQ(listed(world), (Names{"off", "c"}));
}

TEST(Listed, ComesBeforeIsTheOrderObjectsAreVisitedInThenComponentOrder) {
    World world;
    GameObject& kept = world.createObject("Kept");
    // Created before everything else, yet it comes last below: objects kept across loads are
    // visited after the active scene's.
    Marker& inKept = kept.addComponent<Marker>("kept");
    world.keepAcrossLoads(kept);
    GameObject& a = world.createObject("A");
    Marker& a1 = a.addComponent<Marker>("a1");
    Marker& a2 = a.addComponent<Marker>("a2");
    // Two levels down, under an X without a marker, to show that the walk is depth first: Deep
    // comes before Y, although Y is nearer the root.
    GameObject& deep = a.createChild("X").createChild("Deep");
    Marker& inDeep = deep.addComponent<Marker>("deep");
    GameObject& y = a.createChild("Y");
    Marker& inY = y.addComponent<Marker>("y");
    Marker& inB = world.createObject("B").addComponent<Marker>("b");

    // Each pair in visiting order: the first comes before the second, never the other way.
    const std::vector<std::pair<const Marker*, const Marker*>> ordered = {
        {&a1, &a2},   {&a2, &inDeep},  {&a1, &inDeep}, {&inDeep, &inY},
        {&inY, &inB}, {&inB, &inKept}, {&a1, &inKept}, {&inDeep, &inB}};
    for (const auto& [first, second] : ordered) {
        EXPECT_TRUE(world.comesBefore(*first, *second)) << first->name << " / " << second->name;
        EXPECT_FALSE(world.comesBefore(*second, *first)) << second->name << " / " << first->name;
    }
    // A component does not come before itself, as a strict ordering for sorting requires.
    EXPECT_FALSE(world.comesBefore(a1, a1));

    // Moving an object moves its place.
    y.setParent(nullptr);  // now a root after B
    EXPECT_TRUE(world.comesBefore(inB, inY));
}

}  // namespace
}  // namespace ls
