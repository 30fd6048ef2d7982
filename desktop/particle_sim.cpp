/*
 * Computes the live particles of an effect straight from the play time, with no state from frame
 * to frame. emitParticles() derives which particle numbers are alive, and each number, hashed with
 * the seed, gives the particle its direction, speed and palette colour. Position, size and fade
 * then follow from its age alone. A particle therefore keeps its traits over its life only while
 * the caller passes the same seed and a steadily running time.
 */
#include "desktop/particle_sim.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace ls {

namespace {

// A small deterministic hash to 0..1, for each particle's own direction, speed and colour.
float unitHash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // Keeps 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0x1000000);
}

glm::vec4 colorAtLife(const std::vector<glm::vec4>& colors, float life) {
    if (colors.empty()) return glm::vec4(1.0f);
    if (colors.size() == 1) return colors.front();
    const float at = std::clamp(life, 0.0f, 1.0f) * static_cast<float>(colors.size() - 1);
    // The cap keeps i + 1 in range at the end of life: with three colours, life 0.75 gives at =
    // 1.5, halfway from the second to the third, and life 1 gives i = 1 with a full mix to the
    // third.
    const auto i = std::min(static_cast<std::size_t>(at), colors.size() - 2);
    return glm::mix(colors[i], colors[i + 1], at - static_cast<float>(i));
}

BillboardLook lookOf(ParticleShape shape) {
    switch (shape) {
        case ParticleShape::Disc:
            return BillboardLook::Disc;
        case ParticleShape::Square:
            return BillboardLook::Square;
        case ParticleShape::Soft:
            break;
    }
    return BillboardLook::Soft;
}

}  // namespace

const ParticleEffect& defaultParticleEffect() {
    static const ParticleEffect effect = [] {
        ParticleEffect e;
        e.rate = 10.0f;
        e.lifetime = 1.4f;
        e.speed = 2.0f;
        e.spread = 30.0f;
        e.gravity = 1.1f;
        e.size = {0.22f, 0.12f};
        e.colors = {{1, 1, 1, 1}, {1, 1, 1, 0}};
        e.palette = {{1.00f, 0.84f, 0.25f, 1},
                     {1.00f, 0.55f, 0.30f, 1},
                     {0.55f, 0.85f, 1.00f, 1},
                     {0.95f, 0.45f, 0.75f, 1}};
        e.shape = ParticleShape::Disc;
        return e;
    }();
    return effect;
}

void emitParticles(const ParticleEffect& effect, double time, const glm::mat4& emitter,
                   std::uint32_t seed, std::vector<Billboard>& out, int limit) {
    const glm::vec3 origin(emitter[3]);
    const glm::vec3 up = glm::normalize(glm::vec3(emitter[1]) + glm::vec3(0, 1e-6f, 0));
    // Two axes across the emitter's up, to lean each particle off it.
    const glm::vec3 side =
        glm::normalize(std::abs(up.y) < 0.9f ? glm::cross(up, glm::vec3(0, 1, 0))
                                             : glm::cross(up, glm::vec3(1, 0, 0)));
    // The side axis is crossed with Y, or with X when up is nearly vertical, as a cross product of
    // near-parallel vectors has almost no length to normalize.
    const glm::vec3 other = glm::cross(up, side);
    const double life = effect.lifetime;
    const float spread = glm::radians(effect.spread);

    auto place = [&](std::uint32_t id, double age) {
        // A lifetime of 0 or less places nothing, so age / life below never divides by zero.
        if (age < 0.0 || age >= life || limit <= 0) return;
        --limit;
        // Unsigned overflow wraps, which is fine for a hash; k to k + 3 give four separate random
        // numbers.
        const std::uint32_t k = seed * 2654435761u + id * 40503u;
        const float around = unitHash(k) * glm::two_pi<float>();
        // Uniform over the cap of the cone, not bunched at its axis.
        const float cosLean = 1.0f - unitHash(k + 1u) * (1.0f - std::cos(spread));
        // With a spread of 30 degrees, a hash of 0.5 gives a cosine of 0.933 and a lean of about
        // 21 degrees.
        const float lean = std::acos(std::clamp(cosLean, -1.0f, 1.0f));
        const glm::vec3 dir = up * std::cos(lean) +
                              (side * std::cos(around) + other * std::sin(around)) * std::sin(lean);
        const float speed = effect.speed * (0.75f + 0.5f * unitHash(k + 2u));
        const float t = static_cast<float>(age);
        const float lived = static_cast<float>(age / life);
        Billboard b;
        // Constant acceleration in closed form, so no earlier step is needed.
        b.centre = origin + dir * speed * t + glm::vec3(0, -effect.gravity, 0) * (0.5f * t * t);
        b.size = glm::mix(effect.size.x, effect.size.y, lived);
        b.color = colorAtLife(effect.colors, lived);
        if (!effect.palette.empty())
            b.color *=
                effect.palette[static_cast<std::size_t>(unitHash(k + 3u) * effect.palette.size()) %
                               effect.palette.size()];
        b.look = lookOf(effect.shape);
        if (b.size > 0.0f && b.color.a > 0.0f) out.push_back(b);
    };

    // The burst takes ids 0 to burst - 1 and the steady stream starts at burst, so the two never
    // share a hash.
    for (int i = 0; i < effect.burst; ++i) place(static_cast<std::uint32_t>(i), time);
    if (effect.rate <= 0.0f) return;
    // Born in (time - life, time]: the ones still alive.
    const double rate = effect.rate;
    // At rate 10, lifetime 1.4 and time 3.05 this gives ceil(16.5) = 17 to floor(30.5) = 30: 14
    // particles.
    const auto first = static_cast<long long>(std::max(0.0, std::ceil((time - life) * rate)));
    const auto last = static_cast<long long>(std::floor(time * rate));
    for (long long k = std::max(first, last - limit); k <= last; ++k)
        place(static_cast<std::uint32_t>(effect.burst + k), time - static_cast<double>(k) / rate);
}

}  // namespace ls
