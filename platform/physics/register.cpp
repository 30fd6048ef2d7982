#include "platform/physics/register.h"

#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/nav/ai_character_control.h"
#include "platform/nav/nav_agent.h"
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

void registerPhysics(Registry& r) {
    r.add<BoxCollider>("BoxCollider")
        .field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size)
        .field("isTrigger", &BoxCollider::isTrigger);
    r.add<SphereCollider>("SphereCollider")
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius)
        .field("isTrigger", &SphereCollider::isTrigger);
    r.add<CapsuleCollider>("CapsuleCollider")
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("isTrigger", &CapsuleCollider::isTrigger);
    r.add<TriggerRelay>("TriggerRelay")
        .field("tag", &TriggerRelay::tag)
        .field("Entered", &TriggerRelay::Entered)
        .field("Exited", &TriggerRelay::Exited);
    r.add<RigidBody>("RigidBody")
        .field("mass", &RigidBody::mass)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("useGravity", &RigidBody::useGravity)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .property("velocity", &RigidBody::velocity)
        .op("AddForce", [](RigidBody& b, glm::vec3 force) { b.addForce(force); });

    r.add<BoxCollider2D>("BoxCollider2D")
        .field("offset", &BoxCollider2D::offset)
        .field("size", &BoxCollider2D::size)
        .field("isTrigger", &BoxCollider2D::isTrigger);
    r.add<CircleCollider2D>("CircleCollider2D")
        .field("offset", &CircleCollider2D::offset)
        .field("radius", &CircleCollider2D::radius)
        .field("isTrigger", &CircleCollider2D::isTrigger);

    r.add<Joystick>("Joystick")
        .property("horizontal", &Joystick::horizontal)
        .property("vertical", &Joystick::vertical);
    r.add<ThirdPersonCharacter>("ThirdPersonCharacter")
        .field("speed", &ThirdPersonCharacter::speed)
        .field("turnSpeed", &ThirdPersonCharacter::turnSpeed);
    r.add<OrbitCamera>("OrbitCamera")
        .field("target", &OrbitCamera::target)
        .field("distance", &OrbitCamera::distance)
        .field("height", &OrbitCamera::height);
    r.add<VehicleController>("VehicleController")
        .field("motorForce", &VehicleController::motorForce)
        .field("turnSpeed", &VehicleController::turnSpeed)
        .field("bounce", &VehicleController::bounce)
        .field("recoilTime", &VehicleController::recoilTime);

    r.add<NavAgent>("NavAgent")
        .field("speed", &NavAgent::speed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("isStopped", &NavAgent::isStopped)
        .property("remainingDistance", &NavAgent::remainingDistance)
        .op("SetDestination", &NavAgent::setDestination)
        .op("ResetPath", &NavAgent::resetPath);
    r.add<AiCharacterControl>("AiCharacterControl")
        .field("target", &AiCharacterControl::target)
        .op("SetTarget", &AiCharacterControl::setTarget);
}

void installPhysics(World& world) {
    world.addSystem<PhysicsWorld>();
}

}  // namespace ls
