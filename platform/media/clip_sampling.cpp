#include "platform/media/clip_sampling.h"

#include <cmath>

namespace ls {

namespace {

glm::vec3 mixValue(const glm::vec3& a, const glm::vec3& b, float f) {
    return a + (b - a) * f;
}

glm::quat mixValue(const glm::quat& a, glm::quat b, float f) {
    if (glm::dot(a, b) < 0.0f) b = -b;  // the shorter way round
    return glm::normalize(glm::slerp(a, b, f));
}

template <class V>
V sample(const std::vector<ClipKey<V>>& keys, float t, float length, bool loop,
         ClipInterpolation how) {
    if (keys.empty()) return V{};
    const ClipKey<V>& first = keys.front();
    const ClipKey<V>& last = keys.back();
    // The two keys around t, with the seam's pair on a loop (last, then first one length later).
    const ClipKey<V>* a = nullptr;
    const ClipKey<V>* b = nullptr;
    float ta = 0, tb = 0;
    if (t <= first.time) {
        if (!loop || keys.size() == 1 || t == first.time) return first.value;
        a = &last, b = &first, ta = last.time - length, tb = first.time;
    } else if (t >= last.time) {
        if (!loop || keys.size() == 1 || t == last.time) return last.value;
        a = &last, b = &first, ta = last.time, tb = first.time + length;
    } else {
        std::size_t lo = 0, hi = keys.size() - 1;  // keys[lo].time < t < keys[hi].time
        while (hi - lo > 1) {
            const std::size_t mid = (lo + hi) / 2;
            (keys[mid].time <= t ? lo : hi) = mid;
        }
        if (keys[lo].time == t) return keys[lo].value;
        a = &keys[lo], b = &keys[hi], ta = a->time, tb = b->time;
    }
    if (tb <= ta) return a->value;
    float f = (t - ta) / (tb - ta);
    if (how == ClipInterpolation::Smooth) f = f * f * (3.0f - 2.0f * f);
    return mixValue(a->value, b->value, f);
}

}  // namespace

float clipTime(float length, bool loop, double seconds) {
    if (length <= 0) return 0;
    if (seconds <= 0) return 0;
    if (!loop) return seconds >= length ? length : static_cast<float>(seconds);
    return static_cast<float>(std::fmod(seconds, static_cast<double>(length)));
}

glm::vec3 sampleKeys(const std::vector<ClipKey<glm::vec3>>& keys, float t, float length, bool loop,
                     ClipInterpolation how) {
    return sample(keys, t, length, loop, how);
}

glm::quat sampleKeys(const std::vector<ClipKey<glm::quat>>& keys, float t, float length, bool loop,
                     ClipInterpolation how) {
    return keys.empty() ? glm::quat(1, 0, 0, 0) : sample(keys, t, length, loop, how);
}

void sampleTrack(const ClipTrack& track, float t, float length, bool loop, ClipInterpolation how,
                 PartPose& pose) {
    if (!track.rotation.empty()) pose.rotation = sample(track.rotation, t, length, loop, how);
    if (!track.position.empty()) pose.position = sample(track.position, t, length, loop, how);
    if (!track.scale.empty()) pose.scale = sample(track.scale, t, length, loop, how);
}

PartPose blendPose(const PartPose& a, const PartPose& b, float w) {
    if (w <= 0.0f) return a;
    if (w >= 1.0f) return b;
    return PartPose{mixValue(a.position, b.position, w), mixValue(a.rotation, b.rotation, w),
                    mixValue(a.scale, b.scale, w)};
}

}  // namespace ls
