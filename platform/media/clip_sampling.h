#pragma once
// Sampling animation clips: the local pose of a part at a time of its clip. Loops wrap their
// time and interpolate across the seam from the last key back to the first; clips that play once
// hold their last value past the end and their first before it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "platform/data/animation_assets.h"

namespace ls {

struct PartPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
};

// The time within the clip after playing `seconds` of it.
float clipTime(float length, bool loop, double seconds);

glm::vec3 sampleKeys(const std::vector<ClipKey<glm::vec3>>& keys, float t, float length, bool loop,
                     ClipInterpolation how);
glm::quat sampleKeys(const std::vector<ClipKey<glm::quat>>& keys, float t, float length, bool loop,
                     ClipInterpolation how);

// Writes the track's channels (those it has keys for) into `pose`.
void sampleTrack(const ClipTrack& track, float t, float length, bool loop, ClipInterpolation how,
                 PartPose& pose);

// `a` towards `b` by `w` (0: a, 1: b); rotations by the shorter way.
PartPose blendPose(const PartPose& a, const PartPose& b, float w);

}  // namespace ls
