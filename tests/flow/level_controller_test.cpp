// The level controller's player operations, on objects made in code: which player becomes
// current, and placing the player at a marker's world pose.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "flow/game_manager.h"
#include "platform/core/world.h"
#include "platform/services/services.h"

namespace ls {
namespace {

class LevelControllerTest : public ::testing::Test {
protected:
    LevelControllerTest() {
        GameObject& holder = world.createObject("Managers");
        holder.setActive(false);  // fields first: creation reaches the player
        game = &holder.addComponent<GameManager>();
        a.setActive(true);
        b.setActive(false);
        c.setActive(true);
        game->player = Ref<GameObject>(a);
        holder.setActive(true);
    }

    Services bundle{"", Settings(), PrefsStore::openInMemory(), Device(DeviceConfig{}), Random(1)};
    ServicesScope scope{bundle};
    World world;
    GameObject& a = world.createObject("A");
    GameObject& b = world.createObject("B");
    GameObject& c = world.createObject("C");
    GameManager* game = nullptr;
};

TEST_F(LevelControllerTest, CreationRegistersTheControllerAndShowsThePlayer) {
    EXPECT_EQ(GameManager::instance.get(), game);
    EXPECT_EQ(Level::current.get(), game);  // what zones, mini-games and doors reach
    EXPECT_TRUE(a.activeSelf());
    EXPECT_EQ(game->checkWire, 1);
}

TEST_F(LevelControllerTest, SetNewPlayerTakesTheSecondEntryAndShowsNobody) {
    game->Players = {Ref<GameObject>(a), Ref<GameObject>(b), Ref<GameObject>(c)};
    game->SetNewPlayer();
    EXPECT_EQ(game->player.get(), &b);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());

    game->player = Ref<GameObject>(c);
    game->Players = {Ref<GameObject>(a)};
    game->SetNewPlayer();  // fewer than two: unchanged
    EXPECT_EQ(game->player.get(), &c);
    game->Players.clear();
    game->SetNewPlayer();
    EXPECT_EQ(game->player.get(), &c);
}

TEST_F(LevelControllerTest, ThePlayerTakesTheMarkersWorldPoseInOneStep) {
    GameObject& parent = world.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& marker = parent.createChild("Marker");
    marker.transform().setLocalPosition({0, 0, 2});
    marker.transform().setLocalEulerAngles({0, 45, 0});

    game->SetPlayerPositionAndRotation(&marker);
    const glm::vec3 p = a.transform().position();
    EXPECT_NEAR(p.x, 12.0f, 1e-4f);  // +Z of a parent turned 90° about Y is +X
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    EXPECT_NEAR(a.transform().eulerAngles().y, 135.0f, 1e-3f);
    EXPECT_THROW(game->SetPlayerPositionAndRotation(nullptr), MissingReferenceError);
}

}  // namespace
}  // namespace ls
