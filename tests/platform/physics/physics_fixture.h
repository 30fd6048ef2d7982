#pragma once
// A World with a PhysicsWorld, stepped frame by frame, and a component that notes every contact
// hook its object receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace ls::test {

// Notes "enter:Other", "exit:Other", "hit:Other", "stay2d:Other", "exit2d:Other"; a 3D contact
// whose collider sits below its body reads "Collider@Body".
class ContactLog : public Component {
public:
    std::vector<std::string> lines;
    static std::string name(const Contact& c) {
        const GameObject* body = c.body();
        return c.collider().name() +
               (body != nullptr && body != &c.collider() ? "@" + body->name() : "");
    }
    void onTriggerEnter(const Contact& c) override { lines.push_back("enter:" + name(c)); }
    void onTriggerExit(const Contact& c) override { lines.push_back("exit:" + name(c)); }
    void onCollisionEnter(const Contact& c) override { lines.push_back("hit:" + name(c)); }
    void onTriggerStay2D(GameObject& o) override { lines.push_back("stay2d:" + o.name()); }
    void onTriggerExit2D(GameObject& o) override { lines.push_back("exit2d:" + o.name()); }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

class PhysicsTest : public ::testing::Test {
protected:
    World world;
    PhysicsWorld& physics = world.addSystem<PhysicsWorld>();

    // Frames of 1/60 s until `n` more physics steps have run (0.02 s of scaled time each).
    void stepPhysics(int n = 1) {
        const std::uint64_t target = physics.stepCount() + static_cast<std::uint64_t>(n);
        while (physics.stepCount() < target) world.step();
    }

    GameObject& object(const std::string& name, glm::vec3 position) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        return o;
    }
    // A static trigger box (a zone) with a contact log.
    GameObject& zone(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(2)) {
        GameObject& o = object(name, position);
        auto& box = o.addComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        o.addComponent<ContactLog>();
        return o;
    }
    // A kinematic capsule (the player) with a contact log.
    GameObject& walker(const std::string& name, glm::vec3 position) {
        GameObject& o = object(name, position);
        auto& capsule = o.addComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        o.addComponent<RigidBody>().isKinematic = true;
        o.addComponent<ContactLog>();
        return o;
    }
    static std::vector<std::string> take(GameObject& o) {
        return o.getComponent<ContactLog>()->take();
    }
};

using Lines = std::vector<std::string>;

}  // namespace ls::test
