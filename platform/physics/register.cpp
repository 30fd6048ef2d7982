/*
 * Binds the physics component classes to their names in a Registry and, as a separate step, gives
 * a World its PhysicsWorld.
 */
#include "platform/physics/register.h"

#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joystick.h"
#include "platform/physics/orbit_camera.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/third_person_character.h"
#include "platform/physics/trigger_relay.h"
#include "platform/physics/vehicle_controller.h"

namespace ls {

// Names are spelled out apart from the C++ types, so renaming a class leaves its bound name
// unchanged.
void registerPhysics(Registry& r) {
    r.bindClass<BoxCollider>("BoxCollider");
    r.bindClass<SphereCollider>("SphereCollider");
    r.bindClass<CapsuleCollider>("CapsuleCollider");
    r.bindClass<TriggerRelay>("TriggerRelay");
    r.bindClass<RigidBody>("RigidBody");
    r.bindClass<BoxCollider2D>("BoxCollider2D");
    r.bindClass<CircleCollider2D>("CircleCollider2D");
    r.bindClass<Joystick>("Joystick");
    r.bindClass<ThirdPersonCharacter>("ThirdPersonCharacter");
    r.bindClass<OrbitCamera>("OrbitCamera");
    r.bindClass<VehicleController>("VehicleController");
}

// Bodies enabled before this call found no system to join; PhysicsWorld::discover registers them
// at its first fixed step.
void installPhysics(World& world) {
    world.addSystem<PhysicsWorld>();
}

}  // namespace ls
