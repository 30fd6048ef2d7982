#pragma once
// Animation switches on a character model for event lists and cutscene signals: animator
// booleans, layer weights, a controller swap, and snapping the model to a marker. Every
// operation looks the animator up on the model at the moment of the call; before the start hook,
// or on a model without an animator, an operation does nothing.

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"

namespace ls {

class Animator;

class ModelsAnimator : public Component {
public:
    LS_BINDABLE(ModelsAnimator);
    void start() override;

    void Animationtrue(const std::string& anim);
    void Animationfalse(const std::string& anim);
    void weightChange_true(int a);
    void weightChange_trueLayer(int a);
    void weightChange_false(int a);
    void ChangeAnimator(AssetRef<AnimatorController> NewAnimator);
    // Moves this model to the marker's world position and rotation in one step.
    void ModelPositionAndRotation(GameObject* DummyPosition);

    const Ref<GameObject>& modelObject() const { return model; }

private:
    // The model's animator now, or null (before start, or none on the model).
    Animator* animator() const;

    Ref<GameObject> model;
};

}  // namespace ls
