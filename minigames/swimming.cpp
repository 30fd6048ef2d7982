#include "minigames/swimming.h"

#include "activities/level.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/media/animator.h"
#include "platform/media/particles.h"
#include "platform/physics/rigid_body.h"

namespace ls {

bool swimmerZoneCheck(GameObject& swimmer, GameObject& zone, const Ref<GameObject>& newTransform,
                      const Ref<ParticleSystem>& splash) {
    if (zone.compareTag("return")) {
        log::debug("trigger entered");
        // One step, position and orientation together; the body keeps its velocity.
        const Transform& pose = newTransform->transform();
        swimmer.transform().setPosition(pose.position());
        swimmer.transform().setRotation(pose.rotation());
        splash->play();
    }
    return zone.compareTag("final");
}

// ---- the player's swimmer ----

void SwimmingController::start() {
    mainRb = Ref<RigidBody>(gameObject().getComponent<RigidBody>());
    SwimAnimator = Ref<Animator>(gameObject().getComponent<Animator>());
}

void SwimmingController::SwimmingOnButton() {
    log::debug("wi=or");
    // A continuous force, applied over the next physics step.
    mainRb->addForce(transform().forward() * speed * world().time().deltaTime, ForceMode::Force);
    SwimAnimator->setBool("SwimOn", true);
}

void SwimmingController::SwimmingOffButton() {
    log::debug("wi=orking");
    SwimAnimator->setBool("SwimOn", false);
}

void SwimmingController::onTriggerEnter(const Contact& other) {
    if (swimmerZoneCheck(gameObject(), other.collider(), newTransform, reotaionChangeParticleEffect)) {
        Level::current->ActivityCompleted(0.0f);
    }
}

// ---- a computer swimmer ----

void AiSwim::start() {
    Ai1 = Ref<RigidBody>(gameObject().getComponent<RigidBody>());
}

void AiSwim::update() {
    Ai1->addForce(transform().forward() * speed * world().time().deltaTime, ForceMode::Force);
}

void AiSwim::onTriggerEnter(const Contact& other) {
    if (swimmerZoneCheck(gameObject(), other.collider(), newTransform, reotaionChangeParticleEffect)) {
        Level::current->GameOver();
    }
}

void SwimmingController::bind(ClassBuilder<SwimmingController>& b) {
    b.field(LS_NAMED(speed))
        .field(LS_NAMED(isSwimming))
        .field(LS_NAMED(playertransform))
        .field(LS_NAMED(newTransform))
        .field(LS_NAMED(reotaionChangeParticleEffect))
        .op(LS_NAMED(SwimmingOnButton))
        .op(LS_NAMED(SwimmingOffButton))
        .property("mainRb", &Self::body);
}

void AiSwim::bind(ClassBuilder<AiSwim>& b) {
    b.field(LS_NAMED(newTransform))
        .field(LS_NAMED(reotaionChangeParticleEffect))
        .field(LS_NAMED(speed))
        .property("Ai1", &Self::body);
}

}  // namespace ls
