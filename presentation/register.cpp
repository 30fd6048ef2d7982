#include "presentation/register.h"

#include "platform/data/registry.h"
#include "platform/media/animator.h"
#include "platform/ui/graphics.h"
#include "presentation/doors.h"
#include "presentation/models_animator.h"
#include "presentation/trails.h"
#include "presentation/ui_manager.h"

namespace ls {

void registerPresentation(Registry& r) {
    using M = ModelsAnimator;
    r.add<ModelsAnimator>("ModelsAnimator")
        .op("Animationtrue", &M::Animationtrue)
        .op("Animationfalse", &M::Animationfalse)
        .op("weightChange_true", &M::weightChange_true)
        .op("weightChange_trueLayer", &M::weightChange_trueLayer)
        .op("weightChange_false", &M::weightChange_false)
        .op("ChangeAnimator", &M::ChangeAnimator)
        .op("ModelPositionAndRotation", &M::ModelPositionAndRotation)
        .property("model", &M::modelObject);

    r.add<DoorAnimate>("DoorAnimate").field("Door", &DoorAnimate::Door);
    r.add<DoorAnimation>("DoorAnimation").field("Door", &DoorAnimation::Door);

    r.enumeration<ViewState>(
        "ViewState", {{"frontView", 0}, {"LeftView", 1}, {"rightView", 2}, {"backView", 3}});
    using U = UIManager;
    r.add<UIManager>("UIManager")
        .field("character", &U::character)
        .field("characterAnimator", &U::characterAnimator)
        .field("viewStatusText", &U::viewStatusText)
        .field("frontYRotationValue", &U::frontYRotationValue)
        .field("backYRotationValue", &U::backYRotationValue)
        .field("rightYRotationValue", &U::rightYRotationValue)
        .field("leftYRotationValue", &U::leftYRotationValue)
        .op("LeftArrow", &U::LeftArrow)
        .op("RightArrow", &U::RightArrow)
        .op("TriggerIdle", &U::TriggerIdle)
        .op("TriggerWalk", &U::TriggerWalk)
        .op("TriggerRun", &U::TriggerRun)
        .op("TriggerBow", &U::TriggerBow)
        .property("currentState", &U::state);

    r.add<Trails>("Trails").field("time", &Trails::time).op("StartTrails", [](Trails& t) {
        t.startRoutine("StartTrails", t.StartTrails());
    });
}

}  // namespace ls
