// What `lifesim check` cannot see in the activity framework's bindings: the Cutscene
// enumeration's 32 values in order, overloads told apart by their argument, and the scene names
// that no shipped scene uses yet. (Names a scene, a test fixture or a scenario uses are checked
// there.)

#include <gtest/gtest.h>

#include "activities/register.h"
#include "platform/data/registry.h"

namespace ls {
namespace {

struct ActivitiesRegistry : ::testing::Test {
    Registry registry;
    ActivitiesRegistry() { registerActivities(registry); }
};

TEST_F(ActivitiesRegistry, CutsceneHasItsThirtyTwoValuesInOrder) {
    const EnumInfo* e = registry.findEnum("Cutscene");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->values.size(), 32u);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(e->values[static_cast<std::size_t>(i)].second, i);
        ASSERT_NE(e->nameOf(i), nullptr);
    }
    EXPECT_EQ(*e->nameOf(0), "Level1Starting");
    EXPECT_EQ(*e->nameOf(9), "Level2CheeringWin");
    EXPECT_EQ(*e->nameOf(13), "level4ThrowingWater");
    EXPECT_EQ(*e->nameOf(22), "Level7_outsideMeuseum");
    EXPECT_EQ(*e->nameOf(31), "Level9_Tigger");
    EXPECT_EQ(e->valueOf("Level6_submitMoneyEnd"), 19);
}

TEST_F(ActivitiesRegistry, OverloadsAreToldApartByArgument) {
    const auto ops = [&](const char* cls, const char* op) {
        return registry.findClass(cls)->ops(op).size();
    };
    EXPECT_EQ(ops("Activity", "ActivityComplete"), 2u);
    EXPECT_EQ(ops("ActivityManager", "NexActivityUnlock"), 2u);
    EXPECT_EQ(ops("DialogueManager", "ShowInfoPanel"), 3u);
    EXPECT_EQ(ops("TimelineManager", "PlayFromTimelines"), 2u);
    const ClassInfo& manager = *registry.findClass("TimelineManager");
    const CallContext ctx{&registry, nullptr, nullptr};
    auto byName = registry.resolve(manager, "PlayFromTimelines", Value("Level3QuizClass"), ctx);
    ASSERT_TRUE(byName) << byName.error();
    EXPECT_EQ((*byName)->arg.kind, ValueKind::Enum);
    auto byNumber = registry.resolve(manager, "PlayFromTimelines", Value(12), ctx);
    ASSERT_TRUE(byNumber) << byNumber.error();
    EXPECT_EQ((*byNumber)->arg.kind, ValueKind::Int);
}

// A designer may write these in a scene; nothing shipped does, so check never reads them.
TEST_F(ActivitiesRegistry, NamesNoShippedSceneUsesAreBound) {
    EXPECT_NE(registry.findClass("Activity")->field("OnCompleteDelayTimer"), nullptr);
    EXPECT_NE(registry.findClass("ActivityManager")->field("Activity"), nullptr);
}

}  // namespace
}  // namespace ls
