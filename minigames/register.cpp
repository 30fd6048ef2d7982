/*
 * Puts ten component classes into the registry, each under a string equal to its C++ class name;
 * data finds a class by that string, so renaming the class in code must not change the string
 * alongside it.
 */
#include "minigames/register.h"

#include "minigames/drag_drop.h"
#include "minigames/exercise_police.h"
#include "minigames/prisoner_capture.h"
#include "minigames/props.h"
#include "minigames/quizz.h"
#include "minigames/swimming.h"
#include "platform/data/registry.h"

namespace ls {

void registerMinigames(Registry& r) {
    r.bindClass<Quizz>("Quizz");
    r.bindClass<DragDrop>("DragDrop");
    r.bindClass<PrisonerCapture>("PrisonerCapture");
    r.bindClass<ExercisePolice>("ExercisePolice");
    r.bindClass<SwimmingController>("SwimmingController");
    r.bindClass<AiSwim>("AiSwim");
    r.bindClass<WaterBucket>("WaterBucket");
    r.bindClass<Robbery_car>("Robbery_car");
    r.bindClass<SharkTargets>("SharkTargets");
    r.bindClass<AIPosition>("AIPosition");
}

}  // namespace ls
