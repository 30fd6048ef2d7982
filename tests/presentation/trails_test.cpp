// The running light: exactly one sprite lit at each step, in the order S0(0), S1(0), S0(1), ...;
// one element alternating; no children or a missing sprite ending the run; a new run per
// enabling of the object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/media/renderers.h"
#include "presentation/trails.h"

namespace ls {
namespace {

constexpr int kFramesPerStep = 18;  // 0.3 s at 1/60 s a frame

class TrailsTest : public ::testing::Test {
protected:
    // Builds the chain under an inactive object, then shows it: the run starts on enabling.
    Trails& chain(const std::vector<glm::vec4>& colors) {
        holder.setActive(false);
        for (std::size_t k = 0; k < colors.size(); ++k) {
            GameObject& element = holder.createChild("E" + std::to_string(k));
            for (int s = 0; s < 2; ++s) {
                auto& sprite =
                    element.createChild("S" + std::to_string(s)).addComponent<SpriteRenderer>();
                sprite.color = s == 0 ? colors[k] : glm::vec4(1);
                sprites.push_back(&sprite);
            }
        }
        Trails& t = holder.addComponent<Trails>();
        holder.setActive(true);
        return t;
    }
    // The index of the one sprite at alpha 1, or -1 when not exactly one is lit and every other
    // at 0.6.
    int lit() const {
        int found = -1;
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const float a = sprites[i]->color.a;
            if (a == 1.0f) {
                if (found != -1) return -1;
                found = static_cast<int>(i);
            } else if (a != 0.6f) {
                return -1;
            }
        }
        return found;
    }
    void steps(int n) {
        for (int i = 0; i < n * kFramesPerStep; ++i) world.step();
    }

    World world;
    GameObject& holder = world.createObject("Trail");
    std::vector<SpriteRenderer*> sprites;  // S0(0), S1(0), S0(1), ...
};

TEST_F(TrailsTest, OneSpriteIsLitAtATimeMovingAlongTheChain) {
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    chain({red, green, blue});
    for (int step = 0; step < 14; ++step) {
        EXPECT_EQ(lit(), step % 6) << "step " << step;
        steps(1);
    }
    // After a round every element shows element 0's colour.
    for (const SpriteRenderer* s : sprites) EXPECT_EQ(glm::vec3(s->color), glm::vec3(red));
}

TEST_F(TrailsTest, OneElementAlternatesItsTwoSprites) {
    chain({{0, 0, 1, 1}});
    for (int step = 0; step < 6; ++step) {
        EXPECT_EQ(lit(), step % 2) << "step " << step;
        steps(1);
    }
}

TEST_F(TrailsTest, NoChildrenEndsTheRunAtOnce) {
    Trails& t = chain({});
    EXPECT_FALSE(t.isRoutineRunning("StartTrails"));
}

TEST_F(TrailsTest, AnElementWithoutASpriteEndsTheRunThere) {
    Trails& t = chain({{1, 0, 0, 1}, {0, 1, 0, 1}});
    world.destroy(*sprites[3]);  // S1(1)
    sprites.pop_back();
    steps(1);
    EXPECT_TRUE(t.isRoutineRunning("StartTrails"));
    EXPECT_EQ(lit(), 1);
    steps(1);  // the light passes to S0(1); then dimming S1(1), which is gone, ends the run
    EXPECT_FALSE(t.isRoutineRunning("StartTrails"));
    EXPECT_EQ(lit(), 2);  // the chain is not left dark
}

TEST_F(TrailsTest, ShowingTheChainAgainStartsOver) {
    chain({{1, 0, 0, 1}, {0, 1, 0, 1}});
    steps(3);
    EXPECT_EQ(lit(), 3);
    holder.setActive(false);
    holder.setActive(true);
    EXPECT_EQ(lit(), 0);
    steps(1);
    EXPECT_EQ(lit(), 1);  // one run only: the old one ended with the object
}

}  // namespace
}  // namespace ls
