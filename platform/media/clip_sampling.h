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

// `a` towards `b` by `f` (0..1) the shorter way round, as a unit quaternion: the spherical
// interpolation to within 1e-6, from a series without trigonometry so that many vectorise.
glm::quat slerpShorter(const glm::quat& a, const glm::quat& b, float f);

// Rotations to interpolate, gathered while a pose is sampled or blended and then computed
// together (a pose's parts are independent, and one pass over them vectorises).
class RotationBatch {
public:
    // Queues `out` = slerpShorter(a, b, f); `out` must stay where it is until run().
    void add(const glm::quat& a, const glm::quat& b, float f, glm::quat& out);
    // Writes every queued rotation and empties the batch (keeping its memory).
    void run();
    bool empty() const { return out_.empty(); }

private:
    std::vector<glm::quat> from_, to_, result_;
    std::vector<float> fraction_;
    std::vector<glm::quat*> out_;
};

// The time within the clip after playing `seconds` of it.
float clipTime(float length, bool loop, double seconds);

glm::vec3 sampleKeys(const std::vector<ClipKey<glm::vec3>>& keys, float t, float length, bool loop,
                     ClipInterpolation how);
glm::quat sampleKeys(const std::vector<ClipKey<glm::quat>>& keys, float t, float length, bool loop,
                     ClipInterpolation how);

// Writes the track's channels (those it has keys for) into `pose`; a rotation between two keys is
// queued on `rotations`.
void sampleTrack(const ClipTrack& track, float t, float length, bool loop, ClipInterpolation how,
                 PartPose& pose, RotationBatch& rotations);

// `a` towards `b` by `w` (0: a, 1: b); rotations by the shorter way.
PartPose blendPose(const PartPose& a, const PartPose& b, float w);
// The same into `out` (which may be `b`), its rotation queued on `rotations`.
void blendPose(const PartPose& a, const PartPose& b, float w, PartPose& out,
               RotationBatch& rotations);

}  // namespace ls
