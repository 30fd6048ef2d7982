// The check that no floor hides a trigger zone's glow ring: a zone on the ground under a thin
// slab (its ring inside the slab, or level with its top) is reported; a zone standing on the
// slab, a slab clear below the ring, furniture above the zone and a slab beside it are not.

#include <gtest/gtest.h>

#include "activities/trigger.h"
#include "activities/zone_ring.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/data/call_effects.h"
#include "platform/data/source.h"
#include "platform/media/renderers.h"
#include "platform/physics/collider.h"

namespace ls {
namespace {

struct Case {
    const char* what;
    float zoneY;         // the bottom of the zone's 2-unit box
    glm::vec3 slabAt;    // the slab's centre
    glm::vec3 slabSize;  // its scale (a unit box scaled)
    bool reported;
};

std::vector<DataError> check(const Case& c) {
    World world;
    std::unique_ptr<Scene> scene = world.newScene("Level");
    GameObject& slab = scene->createRoot("Floor");
    slab.addComponent<MeshRenderer>();
    slab.transform().setPosition(c.slabAt);
    slab.transform().setLocalScale(c.slabSize);
    GameObject& zone = scene->createRoot("Zone");
    zone.addComponent<Trigger>();
    BoxCollider& box = zone.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    box.center = {0, 1, 0};
    zone.transform().setPosition({0, c.zoneY, 0});
    zone.setActive(false);  // armed later in play: checked all the same
    std::vector<DataError> errors;
    ContentUnderCheck content;
    content.scenes = {scene.get()};
    content.sceneFiles = {"scenes/Level.json"};
    checkZoneRings(content, errors);
    return errors;
}

TEST(ZoneRings, AFloorThatHidesAZoneRingIsReported) {
    const Case cases[] = {
        {"in a 4 cm deck", 0.0f, {0, 0.02f, 0}, {20, 0.04f, 20}, true},
        {"level with a rug's top", 0.0f, {0, 0.02f, 0}, {5, 0.02f, 4}, true},
        {"under 30 cm steps", 0.0f, {0.5f, 0.15f, 0.5f}, {8, 0.3f, 1.2f}, true},
        {"standing on the deck", 0.04f, {0, 0.02f, 0}, {20, 0.04f, 20}, false},
        {"just above a rug", 0.0f, {0, 0.0175f, 0}, {5, 0.015f, 4}, false},
        {"under a table top", 0.0f, {0, 0.78f, 0}, {1.5f, 0.05f, 1}, false},
        {"beside a path", 0.0f, {3, 0.02f, 0}, {2, 0.04f, 10}, false},
        {"under a thick block", 0.0f, {0, 0.5f, 0}, {2, 1.0f, 2}, false},
    };
    for (const Case& c : cases) {
        const std::vector<DataError> errors = check(c);
        ASSERT_EQ(errors.size(), c.reported ? 1u : 0u) << c.what;
        if (c.reported) {
            EXPECT_EQ(errors[0].file, "scenes/Level.json") << c.what;
            EXPECT_NE(errors[0].message.find("/Zone"), std::string::npos) << errors[0].message;
            EXPECT_NE(errors[0].message.find("under /Floor"), std::string::npos)
                << errors[0].message;
        }
    }
}

}  // namespace
}  // namespace ls
