#pragma once
// What camera and animator tracks ask of the objects they name: a Camera; for an animator key, a
// parameter of the controller set by a value of its kind (none for a trigger), or a state of one
// of its layers.

#include <string>
#include <vector>

#include "platform/data/assets.h"

namespace ls {

struct ContentUnderCheck;

// What is wrong with the key for that controller; "" when nothing.
std::string animatorKeyProblem(const TimelineAnimatorKey& key,
                               const AnimatorController* controller);

// That each camera track's object has a Camera, and each animator track's keys against every
// controller the Animator its object has may run (in the first scene that has the object; objects
// found in no scene are reported apart).
void checkTimelineTracks(const ContentUnderCheck& content, std::vector<DataError>& errors);

}  // namespace ls
