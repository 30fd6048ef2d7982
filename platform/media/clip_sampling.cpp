#include "platform/media/clip_sampling.h"

#include <cmath>

namespace ls {

namespace {

// sin(tθ) / sin(θ) for cos(θ) = x as a series in (x - 1): t (1 + b1 (1 + b2 (1 + ...))) with
// b_i = (t² - i²) / (i (2i + 1)) (x - 1); the last term is scaled up to stand for the rest.
// Twelve terms keep it within 1e-6 over every angle, and it vectorises where acos and sin do not.
constexpr int kSeriesTerms = 12;
constexpr double kSeriesTail = 1.894;

struct SeriesCoefficients {
    float u[kSeriesTerms];  // 1 / (i (2i + 1))
    float v[kSeriesTerms];  // i / (2i + 1)
};

constexpr SeriesCoefficients seriesCoefficients() {
    SeriesCoefficients c{};
    for (int i = 1; i <= kSeriesTerms; ++i) {
        const double scale = i == kSeriesTerms ? kSeriesTail : 1.0;
        c.u[i - 1] = static_cast<float>(scale / (i * (2.0 * i + 1)));
        c.v[i - 1] = static_cast<float>(scale * i / (2.0 * i + 1));
    }
    return c;
}

constexpr SeriesCoefficients kSeries = seriesCoefficients();

// The weight of the end `t` of the way along an arc whose cosine is `x` (given as x - 1).
inline float arcWeight(float t, float xMinus1) {
    const float t2 = t * t;
    float r = 1.0f;
    for (int i = kSeriesTerms - 1; i >= 0; --i)
        r = 1.0f + (kSeries.u[i] * t2 - kSeries.v[i]) * xMinus1 * r;
    return t * r;
}

inline glm::quat slerpSeries(const glm::quat& a, const glm::quat& b, float f) {
    const float c = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    const float toB = std::copysign(1.0f, c);  // the shorter way round
    const float xMinus1 = std::fabs(c) - 1.0f;
    const float wa = arcWeight(1.0f - f, xMinus1);
    const float wb = toB * arcWeight(f, xMinus1);
    const float w = a.w * wa + b.w * wb, x = a.x * wa + b.x * wb, y = a.y * wa + b.y * wb,
                z = a.z * wa + b.z * wb;
    // Never near zero for unit quaternions taken the shorter way (at least cos 45°); the tiny
    // term, lost against 1, only keeps bad input from dividing by zero.
    const float inverse = 1.0f / std::sqrt(w * w + x * x + y * y + z * z + 1e-30f);
    return glm::quat(w * inverse, x * inverse, y * inverse, z * inverse);
}

// The two keys around t (or the one it is at, with `b` null), with the seam's pair on a loop:
// the last key, then the first one length later.
template <class V>
struct Between {
    const V* a = nullptr;
    const V* b = nullptr;
    float f = 0;
};

template <class V>
Between<V> locate(const std::vector<ClipKey<V>>& keys, float t, float length, bool loop,
                  ClipInterpolation how) {
    const ClipKey<V>& first = keys.front();
    const ClipKey<V>& last = keys.back();
    const ClipKey<V>* a = nullptr;
    const ClipKey<V>* b = nullptr;
    float ta = 0, tb = 0;
    if (t <= first.time) {
        if (!loop || keys.size() == 1 || t == first.time) return {&first.value};
        a = &last, b = &first, ta = last.time - length, tb = first.time;
    } else if (t >= last.time) {
        if (!loop || keys.size() == 1 || t == last.time) return {&last.value};
        a = &last, b = &first, ta = last.time, tb = first.time + length;
    } else {
        std::size_t lo = 0, hi = keys.size() - 1;  // keys[lo].time < t < keys[hi].time
        while (hi - lo > 1) {
            const std::size_t mid = (lo + hi) / 2;
            (keys[mid].time <= t ? lo : hi) = mid;
        }
        if (keys[lo].time == t) return {&keys[lo].value};
        a = &keys[lo], b = &keys[hi], ta = a->time, tb = b->time;
    }
    if (tb <= ta) return {&a->value};
    float f = (t - ta) / (tb - ta);
    if (how == ClipInterpolation::Smooth) f = f * f * (3.0f - 2.0f * f);
    return {&a->value, &b->value, f};
}

glm::vec3 mixValue(const glm::vec3& a, const glm::vec3& b, float f) {
    return a + (b - a) * f;
}

glm::vec3 sampleVector(const std::vector<ClipKey<glm::vec3>>& keys, float t, float length,
                       bool loop, ClipInterpolation how) {
    const Between<glm::vec3> at = locate(keys, t, length, loop, how);
    return at.b != nullptr ? mixValue(*at.a, *at.b, at.f) : *at.a;
}

}  // namespace

glm::quat slerpShorter(const glm::quat& a, const glm::quat& b, float f) {
    return slerpSeries(a, b, f);
}

void RotationBatch::add(const glm::quat& a, const glm::quat& b, float f, glm::quat& out) {
    from_.push_back(a);
    to_.push_back(b);
    fraction_.push_back(f);
    out_.push_back(&out);
}

void RotationBatch::run() {
    const std::size_t n = out_.size();
    result_.resize(n);
    const glm::quat* from = from_.data();
    const glm::quat* to = to_.data();
    const float* fraction = fraction_.data();
    glm::quat* result = result_.data();
    for (std::size_t k = 0; k < n; ++k) result[k] = slerpSeries(from[k], to[k], fraction[k]);
    for (std::size_t k = 0; k < n; ++k) *out_[k] = result[k];
    from_.clear();
    to_.clear();
    fraction_.clear();
    out_.clear();
}

float clipTime(float length, bool loop, double seconds) {
    if (length <= 0) return 0;
    if (seconds <= 0) return 0;
    if (!loop) return seconds >= length ? length : static_cast<float>(seconds);
    return static_cast<float>(std::fmod(seconds, static_cast<double>(length)));
}

glm::vec3 sampleKeys(const std::vector<ClipKey<glm::vec3>>& keys, float t, float length, bool loop,
                     ClipInterpolation how) {
    return keys.empty() ? glm::vec3(0) : sampleVector(keys, t, length, loop, how);
}

glm::quat sampleKeys(const std::vector<ClipKey<glm::quat>>& keys, float t, float length, bool loop,
                     ClipInterpolation how) {
    if (keys.empty()) return glm::quat(1, 0, 0, 0);
    const Between<glm::quat> at = locate(keys, t, length, loop, how);
    return at.b != nullptr ? slerpSeries(*at.a, *at.b, at.f) : *at.a;
}

void sampleTrack(const ClipTrack& track, float t, float length, bool loop, ClipInterpolation how,
                 PartPose& pose, RotationBatch& rotations) {
    if (!track.rotation.empty()) {
        const Between<glm::quat> at = locate(track.rotation, t, length, loop, how);
        if (at.b != nullptr)
            rotations.add(*at.a, *at.b, at.f, pose.rotation);
        else
            pose.rotation = *at.a;
    }
    if (!track.position.empty()) pose.position = sampleVector(track.position, t, length, loop, how);
    if (!track.scale.empty()) pose.scale = sampleVector(track.scale, t, length, loop, how);
}

PartPose blendPose(const PartPose& a, const PartPose& b, float w) {
    if (w <= 0.0f) return a;
    if (w >= 1.0f) return b;
    return PartPose{mixValue(a.position, b.position, w), slerpSeries(a.rotation, b.rotation, w),
                    mixValue(a.scale, b.scale, w)};
}

void blendPose(const PartPose& a, const PartPose& b, float w, PartPose& out,
               RotationBatch& rotations) {
    if (w <= 0.0f) {
        out = a;
        return;
    }
    if (w >= 1.0f) {
        out = b;
        return;
    }
    rotations.add(a.rotation, b.rotation, w, out.rotation);  // copies both before `out` changes
    out.position = mixValue(a.position, b.position, w);
    out.scale = mixValue(a.scale, b.scale, w);
}

}  // namespace ls
