// Particles worked out from an effect's asset and its playing time, and the sun's shadow map
// that only ever moves by whole texels.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

#include "desktop/particle_sim.h"
#include "desktop/view.h"

namespace ls {
namespace {

// The fourth argument is the same in each call, so results differ only by effect, time and
// emitter.
std::vector<Billboard> particlesAt(const ParticleEffect& fx, double time,
                                   const glm::mat4& emitter = glm::mat4(1.0f)) {
    std::vector<Billboard> out;
    emitParticles(fx, time, emitter, 7, out);
    return out;
}

TEST(Particles, AsManyLiveAsTheRateAndLifetimeGiveAndABurstOnlyAtTheStart) {
    ParticleEffect fx;
    fx.rate = 10;
    fx.lifetime = 1;
    // Births from 1.0 to 2.0 inclusive would number 11; a particle whose age has reached its
    // lifetime is no longer counted, which leaves 10.
    EXPECT_EQ(particlesAt(fx, 2.0).size(), 10u);
    EXPECT_EQ(particlesAt(fx, 0.25).size(), 3u) << "born at 0, 0.1 and 0.2";
    fx.rate = 0;
    fx.burst = 5;
    EXPECT_EQ(particlesAt(fx, 0.5).size(), 5u);
    EXPECT_TRUE(particlesAt(fx, 1.5).empty()) << "the burst has died";
    // Uncapped, half a second at this rate would give 500,000 particles.
    fx.rate = 1e6f;
    EXPECT_LE(particlesAt(fx, 0.5).size(), 400u) << "capped";
}

TEST(Particles, MoveUpTheEmitterFallByGravityAndChangeOverTheirLife) {
    ParticleEffect fx;
    fx.rate = 0;
    fx.burst = 1;
    fx.lifetime = 2;
    // With no spread and no speed, gravity alone moves the particle.
    fx.spread = 0;
    fx.speed = 0;
    fx.gravity = 2;
    fx.size = {1.0f, 0.0f};
    fx.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    const glm::mat4 at = glm::translate(glm::mat4(1.0f), {3, 5, 0});
    const Billboard falling = particlesAt(fx, 1.0, at).at(0);
    // At age 1 the fall is 0.5 * 2 * 1 * 1 = 1, so y is 4. That age is half the lifetime of 2,
    // hence the midpoints of size and colour below.
    EXPECT_NEAR(falling.centre.y, 5 - 0.5f * 2 * 1, 1e-4f);
    EXPECT_NEAR(falling.size, 0.5f, 1e-4f) << "halfway from its birth size to its death size";
    EXPECT_NEAR(falling.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(falling.color.b, 0.5f, 1e-4f);

    fx.gravity = 0;
    fx.speed = 2;
    // An emitter turned on its side sends them along its own +Y: world -X.
    const glm::mat4 side = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1});
    const Billboard sent = particlesAt(fx, 0.5, side).at(0);
    // Speed 2 for half a second is about one unit; the bound checks the direction and rough
    // distance, not the exact speed.
    EXPECT_LT(sent.centre.x, -0.7f);
    EXPECT_NEAR(sent.centre.y, 0.0f, 1e-3f);
    EXPECT_EQ(particlesAt(fx, 0.5, side).at(0).centre, sent.centre)
        << "the same time, the same picture";
}

TEST(ShadowMap, MovesOnlyByWholeTexelsAsTheCameraMoves) {
    const glm::vec3 sun = glm::normalize(glm::vec3(-0.5f, 0.8f, -0.4f));
    const glm::vec3 point{1.3f, 0.0f, 2.1f};
    constexpr int kSize = 1024;
    auto texel = [&](glm::vec3 focus) {
        const glm::vec4 p = sunLightMatrix(sun, focus, 20.0f, kSize) * glm::vec4(point, 1.0f);
        // Clip space is 2 units wide over `kSize` texels, so half of `kSize` turns it into texels.
        // The constant offset to the map's corner is left out because it cancels when two results
        // are subtracted.
        return glm::vec2(p) * (kSize * 0.5f);
    };
    const glm::vec2 first = texel({0, 0, 0});
    for (float step : {0.013f, 0.2f, 0.77f, 3.1f}) {
        const glm::vec2 moved = texel({step, 0.0f, step * 0.6f});
        const glm::vec2 shift = moved - first;
        // The world point is fixed, so any fraction left here would make shadow edges shimmer as
        // the camera moves.
        EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f) << step;
        EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f) << step;
    }
    // A camera that sways a little keeps the very same map, so it need not be drawn again.
    const glm::vec3 focus{5.3f, 0.0f, -2.2f};
    const glm::mat4 still = sunLightMatrix(sun, focus, 20.0f, kSize);
    int same = 0;
    for (float d = -0.05f; d <= 0.05f; d += 0.01f)
        same += sunLightMatrix(sun, focus + glm::vec3(d, 0.0f, -d), 20.0f, kSize) == still;
    EXPECT_GE(same, 8) << "of 11 sways within 0.05 units";
}

}  // namespace
}  // namespace ls
