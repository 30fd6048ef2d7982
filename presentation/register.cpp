/*
 * Binds the presentation classes, the ViewState enumeration and one content check to the registry.
 */
#include "presentation/register.h"

#include "platform/data/registry.h"
#include "presentation/character_look.h"
#include "presentation/doors.h"
#include "presentation/models_animator.h"
#include "presentation/trails.h"
#include "presentation/ui_manager.h"

namespace ls {

void registerPresentation(Registry& r) {
    r.bindClass<ModelsAnimator>("ModelsAnimator");
    r.bindClass<CharacterLook>("CharacterLook");
    r.addContentCheck(&checkCharacterLooks);
    r.bindClass<DoorAnimate>("DoorAnimate");
    r.bindClass<DoorAnimation>("DoorAnimation");
    // The names come from the same LS_VIEW_STATES list as the enum, so a view added there reaches
    // both together.
    r.enumeration<ViewState>("ViewState", kViewStateNames);
    r.bindClass<UIManager>("UIManager");
    r.bindClass<Trails>("Trails");
}

}  // namespace ls
