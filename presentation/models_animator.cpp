/*
 * Lets event lists and signals change a character model's animation by name or layer index.
 * start() stores the component's own object in `model`, and every operation goes through that
 * reference, so start() must have run before a call has any effect. The private animator() finds
 * the Animator anew for each call, so nothing here holds an Animator pointer that could go stale.
 */
#include "presentation/models_animator.h"

#include "platform/data/class_builder.h"
#include "platform/media/animator.h"
#include "platform/media/animator_check.h"

namespace ls {

void ModelsAnimator::start() {
    model = Ref<GameObject>(gameObject());
}

Animator* ModelsAnimator::animator() const {
    GameObject* m = model.get();
    return m != nullptr ? m->getComponent<Animator>() : nullptr;
}

void ModelsAnimator::Animationtrue(const std::string& anim) {
    if (Animator* a = animator()) a->setBool(anim, true);
}

void ModelsAnimator::Animationfalse(const std::string& anim) {
    if (Animator* a = animator()) a->setBool(anim, false);
}

void ModelsAnimator::weightChange_true(int a) {
    if (Animator* an = animator()) an->setLayerWeight(a, 1.0f);
}

void ModelsAnimator::weightChange_trueLayer(int a) {
    weightChange_true(a);
}

void ModelsAnimator::weightChange_false(int a) {
    if (Animator* an = animator()) an->setLayerWeight(a, 0.0f);
}

void ModelsAnimator::ChangeAnimator(AssetRef<AnimatorController> NewAnimator) {
    if (Animator* a = animator()) a->setController(std::move(NewAnimator));
}

// The model is tested before the marker: a call before start() returns quietly even with a null
// marker, while after start() a null marker throws MissingReferenceError. Neither path leaves the
// model half moved.
void ModelsAnimator::ModelPositionAndRotation(GameObject* DummyPosition) {
    GameObject* m = model.get();
    if (m == nullptr) return;
    if (DummyPosition == nullptr) throw MissingReferenceError("no marker to move the model to");
    const Transform& marker = DummyPosition->transform();
    m->transform().setPosition(marker.position());
    m->transform().setRotation(marker.rotation());
}

// Ties each animator operation to the kind of change it makes; ModelPositionAndRotation declares
// none because it touches only the transform.
void ModelsAnimator::bind(ClassBuilder<ModelsAnimator>& b) {
    // Every operation acts on the Animator of the component's own object.
    b.op(LS_NAMED(Animationtrue))
        .declares(kSetsBool)
        .op(LS_NAMED(Animationfalse))
        .declares(kSetsBool)
        .op(LS_NAMED(weightChange_true))
        .declares(kSetsLayerWeight)
        .op(LS_NAMED(weightChange_trueLayer))
        .declares(kSetsLayerWeight)
        .op(LS_NAMED(weightChange_false))
        .declares(kSetsLayerWeight)
        .op(LS_NAMED(ChangeAnimator))
        .declares(kSetsController)
        .op(LS_NAMED(ModelPositionAndRotation))
        .property("model", &Self::modelObject);
}

}  // namespace ls
