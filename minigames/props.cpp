/*
 * Small components that react to a slider, a collision or a trigger. The car lowers its health bar
 * hit by hit and ends the chase at 0. The two trigger zones check the tag of the collider that
 * enters, send the character named in their own field to a new target and then switch their own
 * objects off.
 */
#include "minigames/props.h"

#include "platform/core/log.h"
#include "platform/data/class_builder.h"
#include "platform/media/particles.h"
#include "platform/nav/ai_character_control.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/slider.h"

namespace ls {

void WaterBucket::update() {
    if (SwipeDownSlider->value() == 1.0f) OnSliderValue1.raise();
}

void Robbery_car::start() {
    CarHealth_Slider->setValue(1.0f);
}

void Robbery_car::onCollisionEnter(const Contact& other) {
    // The player's car is tagged on its body; its collider may well sit on an untagged child.
    if (other.body() == nullptr || !other.body()->compareTag("Player")) return;
    hitParticle->play();
    // Clamped to 0..1: in single precision the tenth hit gives -7.45e-08, which becomes 0.
    CarHealth_Slider->setValue(CarHealth_Slider->value() - 0.1f);
    // From a full bar, nine hits leave about 0.1 and return here; the tenth reaches 0 and goes on
    // to end the chase.
    if (CarHealth_Slider->value() != 0.0f) return;

    CarHealth_Slider->gameObject().setActive(false);
    log::debug("collided car");
    AtEndChase.raise();
    atendChawseTExtPanel->setActive(true);
    invoke("closing", 2.0f, [this] { closing(); });
}

void Robbery_car::closing() {
    atendChawseTExtPanel->setActive(false);
}

void SharkTargets::onTriggerEnter(const Contact& other) {
    if (!other.collider().compareTag("CarAI")) return;
    // The character redirected is the one in `CarAI`, not whichever tagged collider entered. Each
    // waypoint switches on the next, so only the first of a chain needs to start active.
    CarAI->setTarget(NextTarget);
    NextTarget->setActive(true);
    gameObject().setActive(false);
}

void AIPosition::onTriggerEnter(const Contact& other) {
    if (!other.collider().compareTag("AI")) return;
    // With `EnvAI` off the target is still handed over below, but its active state is left as it
    // is.
    if (EnvAI) target->setActive(true);
    NavAgent* agent = AIModel->gameObject().getComponent<NavAgent>();
    // Checked before the speed, the character's target or this zone's state changes, so after a
    // failure the zone is still active.
    if (agent == nullptr)
        throw MissingReferenceError(AIModel->gameObject().path() + " has no NavAgent");
    agent->speed = MoveSpeed;
    AIModel->setTarget(target);
    gameObject().setActive(false);
}

void WaterBucket::bind(ClassBuilder<WaterBucket>& b) {
    b.field(LS_NAMED(SwipeDownSlider)).field(LS_NAMED(OnSliderValue1));
}

void Robbery_car::bind(ClassBuilder<Robbery_car>& b) {
    b.field(LS_NAMED(hitParticle))
        .field(LS_NAMED(CarHealth_Slider))
        .field(LS_NAMED(AtEndChase))
        .field(LS_NAMED(atendChawseTExtPanel))
        .op(LS_NAMED(closing));
}

void SharkTargets::bind(ClassBuilder<SharkTargets>& b) {
    b.field(LS_NAMED(NextTarget)).field(LS_NAMED(CarAI));
}

void AIPosition::bind(ClassBuilder<AIPosition>& b) {
    b.field(LS_NAMED(AIModel))
        .field(LS_NAMED(target))
        .field(LS_NAMED(MoveSpeed))
        .field(LS_NAMED(EnvAI));
}

}  // namespace ls
