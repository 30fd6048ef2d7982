/*
 * Runs two hold-to-fill exercise stages from a per-frame update. The press and release handlers
 * switch a stage flag and the matching animator boolean; while a flag is set, update() adds
 * elapsed time to `Value`, copies it to that stage's bar and tests the bar. Both stages share
 * `Value`, so it has to be back at 0 before the second begins. bind() also declares which
 * animators the handlers touch.
 */
#include "minigames/exercise_police.h"

#include "minigames/scene_refs.h"
#include "platform/core/world.h"
#include "platform/data/class_builder.h"
#include "platform/media/animator.h"
#include "platform/media/animator_check.h"
#include "platform/ui/button.h"
#include "platform/ui/graphics.h"
#include "platform/ui/slider.h"

namespace ls {

void ExercisePolice::start() {
    ExerciseSlider1->setValue(Value);
}

void ExercisePolice::animateAll(const char* name, bool value) {
    partOf<Animator>(Player, "Animator").setBool(name, value);
    for (const Ref<GameObject>& trainee : PoliceMens) {
        partOf<Animator>(trainee, "Animator").setBool(name, value);
    }
}

// firstStage() calls this in every running frame too, so anything added here would repeat each
// frame, not once per press.
void ExercisePolice::OnButtonPistol() {
    fisrAnim = true;
    animateAll("Pistol", true);
}

void ExercisePolice::OnUpFalsePistol() {
    fisrAnim = false;
    animateAll("Pistol", false);
}

void ExercisePolice::OnButtonSitUp() {
    secondAnim = true;
    animateAll("Pike", true);
}

void ExercisePolice::OnUpFalseSitUp() {
    secondAnim = false;
    animateAll("Pike", false);
}

void ExercisePolice::update() {
    if (fisrAnim) firstStage();
    if (secondAnim) secondStage();
}

// At 0.1 per second the bar takes about 9.9 s of holding to reach 0.99. A release clears the flag
// but keeps `Value`: after 4 s the next press resumes from about 0.4.
void ExercisePolice::firstStage() {
    Value += world().time().deltaTime * kFillRate;
    ExerciseSlider->setValue(Value);
    OnButtonPistol();  // the exercise is asserted again every frame
    if (ExerciseSlider->value() < kStageEnd || sliderFull) return;

    // OnButtonPistol() has just set the flag and booleans again, so the release has to follow it,
    // or the stage would run on next frame.
    sliderFull = true;
    OnUpFalsePistol();
    partBeside<Image>(pistolButton, "Image").raycastTarget = false;
    pistolButton->interactable = false;
    partBeside<Animator>(pistolButton, "Animator").setEnabled(false);
    ExerciseSlider->setValue(0.0f);
    ExerciseSlider->gameObject().setActive(false);
    pikeButton->gameObject().setActive(true);
    // The second stage accumulates in the same variable; left at 0.99, it would end in its first
    // frame.
    Value = 0.0f;
    fisrAnim = false;
}

void ExercisePolice::secondStage() {
    ExerciseSlider1->gameObject().setActive(true);
    Value += world().time().deltaTime * kFillRate;
    ExerciseSlider1->setValue(Value);
    OnButtonSitUp();
    if (ExerciseSlider1->value() < kStageEnd) return;

    sliderFull = true;
    OnUpFalseSitUp();
    pikeButton->interactable = false;
    partBeside<Image>(pikeButton, "Image").raycastTarget = false;
    Value = 0.0f;
    secondAnim = false;
    // Raised last, so listeners find the flag, the button and the progress already settled.
    AtEnd_Event.raise();
}

namespace {

// The player and each trainee: the exercise sets the same booleans on all their animators.
std::vector<GameObject*> everyoneExercising(const Object& o) {
    // The cast is unchecked: `o` has to be an ExercisePolice. Three trainees give four entries,
    // the player first, in the order animateAll() uses.
    const ExercisePolice& e = static_cast<const ExercisePolice&>(o);
    std::vector<GameObject*> out{e.Player.get()};
    for (const Ref<GameObject>& trainee : e.PoliceMens) out.push_back(trainee.get());
    return out;
}

// The declaration carries the parameter's name but no value, so a press and its release can share
// it.
OpEffect setsOnEveryone(const char* parameter) {
    return OpEffect{std::string(kSetsBool), nullptr, parameter, nullptr, {}, &everyoneExercising};
}

}  // namespace

void ExercisePolice::bind(ClassBuilder<ExercisePolice>& b) {
    b.field(LS_NAMED(Player))
        .field(LS_NAMED(PoliceMens))
        .field(LS_NAMED(pikeButton))
        .field(LS_NAMED(pistolButton))
        .field(LS_NAMED(waitTime))
        .field(LS_NAMED(ExerciseSlider))
        .field(LS_NAMED(ExerciseSlider1))
        .field(LS_NAMED(pistolAnimBool))
        .field(LS_NAMED(Value))
        .field(LS_NAMED(sliderFull))
        .field(LS_NAMED(fisrAnim))
        .field(LS_NAMED(secondAnim))
        .field(LS_NAMED(AtEnd_Event))
        .op(LS_NAMED(OnButtonPistol))
        .declares(setsOnEveryone("Pistol"))
        .op(LS_NAMED(OnUpFalsePistol))
        .declares(setsOnEveryone("Pistol"))
        .op(LS_NAMED(OnButtonSitUp))
        .declares(setsOnEveryone("Pike"))
        .op(LS_NAMED(OnUpFalseSitUp))
        .declares(setsOnEveryone("Pike"));
}

}  // namespace ls
