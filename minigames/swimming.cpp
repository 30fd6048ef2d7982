/*
 * Drives swimmers with physics forces and settles the race when one of them reaches the end zone.
 * Each start() looks up the rigid body on the swimmer's own object, and the pushes and motion
 * queries then work through that reference. Trigger contacts of both classes pass through
 * swimmerZoneCheck, which carries out a turn itself but leaves the finish to its caller, because
 * the same zone means success for the player and defeat for a computer swimmer.
 */
#include "minigames/swimming.h"

#include "activities/level.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/media/animator.h"
#include "platform/media/animator_check.h"
#include "platform/media/particles.h"
#include "platform/physics/rigid_body.h"

namespace ls {

// A zone has one tag, so a contact either turns the swimmer or finishes the race, never both:
// "return" moves it and yields false, "final" yields true, and other tags do nothing.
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

// The force follows the length of the current frame: with speed 500 and a 0.02 s frame, one press
// pushes with 10. The Animator flag and stroking_ change together, since motionFlag() reports the
// second and not the first.
void SwimmingController::SwimmingOnButton() {
    log::debug("wi=or");
    // A continuous force, applied over the next physics step.
    mainRb->addForce(transform().forward() * speed * world().time().deltaTime, ForceMode::Force);
    SwimAnimator->setBool("SwimOn", true);
    stroking_ = true;
}

// No braking force is applied here, so the body glides on with the velocity it has.
void SwimmingController::SwimmingOffButton() {
    log::debug("wi=orking");
    SwimAnimator->setBool("SwimOn", false);
    stroking_ = false;
}

namespace {

// A null body, as before start() has run, counts as standing still, so the motion queries need no
// check of their own.
glm::vec3 bodyVelocity(const Ref<RigidBody>& body) {
    const RigidBody* b = body.get();
    return b != nullptr ? b->velocity() : glm::vec3(0.0f);
}

}  // namespace

glm::vec3 SwimmingController::motionVelocity() const {
    return bodyVelocity(mainRb);
}

std::optional<MotionFlag> SwimmingController::motionFlag() const {
    return MotionFlag{"SwimOn", stroking_};
}

void SwimmingController::onTriggerEnter(const Contact& other) {
    if (swimmerZoneCheck(gameObject(), other.collider(), newTransform,
                         reotaionChangeParticleEffect)) {
        Level::current->ActivityCompleted(0.0f);
    }
}

// ---- a computer swimmer ----

void AiSwim::start() {
    Ai1 = Ref<RigidBody>(gameObject().getComponent<RigidBody>());
}

// Scaling by frame time keeps the total push per second independent of the frame rate: at speed 2,
// 50 frames of 0.02 s and 100 frames of 0.01 s both add up to 2.
void AiSwim::update() {
    Ai1->addForce(transform().forward() * speed * world().time().deltaTime, ForceMode::Force);
}

glm::vec3 AiSwim::motionVelocity() const {
    return bodyVelocity(Ai1);
}

std::optional<MotionFlag> AiSwim::motionFlag() const {
    return MotionFlag{"SwimOn", isActiveAndEnabled()};
}

void AiSwim::onTriggerEnter(const Contact& other) {
    if (swimmerZoneCheck(gameObject(), other.collider(), newTransform,
                         reotaionChangeParticleEffect)) {
        Level::current->GameOver();
    }
}

// The body is exposed through its getter and not as a field, because start() fills it and would
// overwrite a value loaded from data.
void SwimmingController::bind(ClassBuilder<SwimmingController>& b) {
    b.field(LS_NAMED(speed))
        .field(LS_NAMED(isSwimming))
        .field(LS_NAMED(playertransform))
        .field(LS_NAMED(newTransform))
        .field(LS_NAMED(reotaionChangeParticleEffect))
        // The strokes drive the Animator on the swimmer's own object, found when it starts.
        .op(LS_NAMED(SwimmingOnButton))
        .declares(kSetsBool, nullptr, "SwimOn")
        .op(LS_NAMED(SwimmingOffButton))
        .declares(kSetsBool, nullptr, "SwimOn")
        .property("mainRb", &Self::body);
}

void AiSwim::bind(ClassBuilder<AiSwim>& b) {
    b.field(LS_NAMED(newTransform))
        .field(LS_NAMED(reotaionChangeParticleEffect))
        .field(LS_NAMED(speed))
        .property("Ai1", &Self::body);
}

}  // namespace ls
