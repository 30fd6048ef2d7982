#pragma once
// Reading screenshots in tests: a pixel as 0..1 colour, rough colour classes, and counts.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <cstdlib>
#include <string>

#include "desktop/screenshot.h"
#include "platform/ui/rect.h"

namespace ls {

inline glm::vec3 pixel(const Image8& img, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * img.width + x) * 3;
    return glm::vec3(img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]) / 255.0f;
}
inline std::string describe(glm::vec3 c) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", c.r, c.g, c.b);
}
inline bool reddish(glm::vec3 c) {
    return c.r > 0.35f && c.r > 2.0f * c.g && c.r > 2.0f * c.b;
}
inline bool greenish(glm::vec3 c) {
    return c.g > 0.35f && c.g > 2.0f * c.r && c.g > 2.0f * c.b;
}
inline bool bluish(glm::vec3 c) {
    return c.b > 0.35f && c.b > 1.5f * c.r && c.b > 1.5f * c.g;
}
// Within `tolerance` of a colour on every channel.
inline bool near(glm::vec3 c, glm::vec3 want, float tolerance = 0.06f) {
    return glm::all(glm::lessThanEqual(glm::abs(c - want), glm::vec3(tolerance)));
}

// Pixels inside `r` (top-down) whose brightest channel is above 0.7.
inline int countBright(const Image8& img, const Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height) && y < img.height;
         ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width) && x < img.width;
             ++x) {
            glm::vec3 c = pixel(img, x, y);
            if (std::max({c.r, c.g, c.b}) > 0.7f) ++n;
        }
    }
    return n;
}

// Pixels of the whole image near a colour.
inline int countNear(const Image8& img, glm::vec3 want, float tolerance = 0.06f) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += near(pixel(img, x, y), want, tolerance) ? 1 : 0;
    return n;
}

// With LIFESIM_TEST_SHOTS=DIR, the pictures tests check are also written there, named after
// the test, for a person to look at.
inline void keepForLooking(const Image8& img) {
    const char* dir = std::getenv("LIFESIM_TEST_SHOTS");
    if (dir == nullptr || *dir == '\0') return;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                       : std::string("shot");
    for (char& c : name)
        if (c == '/') c = '_';
    std::string why;
    writePng(std::filesystem::path(dir) / (name + ".png"), img, why);
}

}  // namespace ls
