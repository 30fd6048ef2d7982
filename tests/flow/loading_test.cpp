// The loading bar's value for a load's progress: p / 0.99, clamped, so 0.99 and up read as full.
#include <gtest/gtest.h>

#include "flow/scene_loading.h"

namespace ls {
namespace {

TEST(LoadingBarTest, ProgressIsScaledSoThatTheLastPercentShowsFull) {
    const struct {
        float progress, bar;
    } cases[] = {{0.0f, 0.0f},  {0.5f, 0.50505f}, {0.9f, 0.90909f},
                 {0.99f, 1.0f}, {1.0f, 1.0f},     {-0.2f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(loadingBarValue(c.progress), c.bar, 1e-4f) << c.progress;
}

}  // namespace
}  // namespace ls
