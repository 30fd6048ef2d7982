/*
 * Drives a capture by repeated button presses. update() shows or hides the button by distance
 * until captureButtonFunction() finds the bar full and sets `buttonOn`; ACaptureFunctions() then
 * hides the controls and raises the event after its delay. Hand() runs beside this as a separate
 * routine, started by each press.
 */
#include "minigames/prisoner_capture.h"

#include <glm/glm.hpp>

#include "minigames/scene_refs.h"
#include "platform/core/log.h"
#include "platform/data/class_builder.h"
#include "platform/media/animator.h"
#include "platform/media/animator_check.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace ls {

void PrisonerCapture::start() {
    capturingSlider->gameObject().setActive(true);
}

void PrisonerCapture::update() {
    distance = glm::distance(transform().position(), PolicePlayer->transform().position());
    // After the capture the button must stay hidden; without this return, a prisoner still in
    // reach would bring it back next frame.
    if (buttonOn) return;
    if (distance > kReach) CapturingButton->gameObject().setActive(false);
    if (distance < kReach) CapturingButton->gameObject().setActive(true);
}

void PrisonerCapture::captureButtonFunction() {
    startRoutine("Hand", Hand());
    // Clamped to 0..1: from 0 the steps are exact and the fourth press fills the bar.
    capturingSlider->setValue(capturingSlider->value() + 0.25f);
    // The bar stays at 1 once full, so `buttonOn` is what keeps a further press from starting the
    // capture again.
    if (capturingSlider->value() == 1.0f && !buttonOn) {
        Animator* prisoner = gameObject().getComponent<Animator>();
        // Checked before `buttonOn` is set, so a missing animator throws without marking the
        // prisoner as captured.
        if (prisoner == nullptr)
            throw MissingReferenceError(gameObject().path() + " has no Animator");
        prisoner->setBool("fall", true);
        buttonOn = true;
        startRoutine("ACaptureFunctions", ACaptureFunctions());
        log::debug("Slider");
    }
}

// Gives layer 2 full weight for half a second. The animator is looked up again after the wait, not
// held across it.
Routine PrisonerCapture::Hand() {
    partOf<Animator>(PolicePlayer, "Animator").setLayerWeight(2, 1.0f);
    co_await wait(0.5f);
    partOf<Animator>(PolicePlayer, "Animator").setLayerWeight(2, 0.0f);
}

Routine PrisonerCapture::ACaptureFunctions() {
    capturingSlider->gameObject().setActive(false);
    CapturingButton->gameObject().setActive(false);
    co_await wait(2.0f);
    Atcaptured.raise();
}

void PrisonerCapture::bind(ClassBuilder<PrisonerCapture>& b) {
    b.hookEffect(kSetsBool, nullptr, "fall");  // on its own object, the prisoner
    // The capture's hand gesture weighs in the police player's layer 2.
    b.hookEffect(kSetsLayerWeight, &onField<&Self::PolicePlayer>, 2);
    b.field(LS_NAMED(PolicePlayer))
        .field(LS_NAMED(distance))
        .field(LS_NAMED(capturingSlider))
        .field(LS_NAMED(CapturingButton))
        .field(LS_NAMED(oldSpeed))
        .field(LS_NAMED(Atcaptured))
        .field(LS_NAMED(buttonOn))
        .op(LS_NAMED(captureButtonFunction));
}

}  // namespace ls
