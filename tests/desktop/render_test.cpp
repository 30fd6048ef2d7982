// The drawing path on hand-made data, in a real GL context (SDL's offscreen EGL surface when
// there is no display): sky, lit primitives from the camera, and the 2D layer over them.

#include <gtest/gtest.h>

#include <imgui.h>
#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <string>

#include "desktop/painter.h"
#include "desktop/scene_renderer.h"
#include "desktop/screenshot.h"
#include "desktop/window.h"
#include "tests/desktop/pixels.h"

namespace ls {
namespace {

class Render : public testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 240;

    void SetUp() override {
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.offscreen = !hasDisplay();
        std::string why;
        window_ = Window::open(config, why);
        ASSERT_NE(window_, nullptr) << why;
        renderer_ = std::make_unique<SceneRenderer>();
    }
    void TearDown() override {
        renderer_.reset();
        window_.reset();
    }

    Image8 frame(const CameraView* camera, const SkyLook& sky, const std::vector<MeshItem>& meshes,
                 const PaintList& paint = {}) {
        const glm::ivec2 size = window_->drawableSize();
        renderer_->draw(size, camera, sky, meshes);
        window_->beginFrame();
        Painter painter(".", window_->fonts());
        painter.paint(paint, *ImGui::GetBackgroundDrawList(), 1.0f);
        window_->renderFrame();
        Image8 image = readFramebuffer(size.x, size.y);
        window_->swap();
        keepForLooking(image);
        return image;
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> renderer_;
};

TEST_F(Render, TheSkyGoesFromItsHorizonColourToItsTopColour) {
    CameraView camera;
    camera.rotation = glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0));  // a little up
    SkyLook sky;
    sky.top = {0.0f, 0.0f, 1.0f, 1};
    sky.horizon = sky.bottom = {1.0f, 1.0f, 0.0f, 1};
    sky.rotation = 0;  // its sun is behind the camera, out of the picture
    const Image8 img = frame(&camera, sky, {});
    const glm::vec3 top = pixel(img, kWidth / 2, 2);
    const glm::vec3 bottom = pixel(img, kWidth / 2, kHeight - 3);
    EXPECT_GT(top.b, top.r + 0.3f) << "blue at the top";
    EXPECT_GT(bottom.r, bottom.b + 0.3f) << "yellow towards the horizon";
}

TEST_F(Render, AMeshIsDrawnInItsColourWhereTheCameraSeesIt) {
    CameraView camera;
    camera.position = {0, 0, -4};
    SkyLook sky;
    sky.top = sky.horizon = sky.bottom = {0.1f, 0.1f, 0.1f, 1};
    std::vector<MeshItem> meshes{
        {Primitive::Box, glm::translate(glm::mat4(1), {1.2f, 0, 0}), {1, 0, 0, 1}},  // right
        {Primitive::Sphere, glm::translate(glm::mat4(1), {-1.2f, 0, 0}), {0, 1, 0, 1}},
    };
    const Image8 img = frame(&camera, sky, meshes);
    const glm::vec3 right = pixel(img, kWidth * 3 / 4 - 10, kHeight / 2);
    const glm::vec3 left = pixel(img, kWidth / 4 + 10, kHeight / 2);
    EXPECT_TRUE(reddish(right)) << describe(right);
    EXPECT_TRUE(greenish(left)) << describe(left);
    const glm::vec3 corner = pixel(img, 3, 3);
    EXPECT_LT(corner.r + corner.g + corner.b, 0.5f) << "the dark sky around them";
}

TEST_F(Render, WithoutACameraOnlyTheSkyColourFillsTheView) {
    SkyLook sky;
    sky.bottom = {0.2f, 0.4f, 0.6f, 1};
    const Image8 img = frame(nullptr, sky, {{Primitive::Box, glm::mat4(1), {1, 0, 0, 1}}});
    const glm::vec3 c = pixel(img, kWidth / 2, kHeight / 2);
    EXPECT_NEAR(c.r, 0.2f, 0.02f);
    EXPECT_NEAR(c.b, 0.6f, 0.02f);
}

TEST_F(Render, ThePaintLayerCoversTheSceneWithFillsCirclesAndText) {
    SkyLook sky;
    sky.bottom = {0, 0, 0, 1};
    PaintList paint;
    paint.push_back({.kind = PaintKind::Fill, .rect = {10, 10, 100, 50}, .color = {0, 0, 1, 1}});
    paint.push_back({.kind = PaintKind::Fill,
                     .rect = {10, 10, 100, 50},
                     .color = {1, 1, 1, 0.5f}});  // half over it
    paint.push_back({.kind = PaintKind::Circle, .rect = {200, 100, 40, 40}, .color = {0, 1, 0, 1}});
    paint.push_back({.kind = PaintKind::Text,
                     .rect = {0, 180, 320, 60},
                     .color = {1, 1, 1, 1},
                     .textSize = 30,
                     .text = "Hello"});
    paint.push_back({.kind = PaintKind::Image,
                     .rect = {200, 10, 40, 40},
                     .color = {1, 0, 0, 1},
                     .image = "no/such/picture.png"});
    const Image8 img = frame(nullptr, sky, {}, paint);
    const glm::vec3 box = pixel(img, 60, 35);
    EXPECT_NEAR(box.r, 0.5f, 0.03f);
    EXPECT_NEAR(box.b, 1.0f, 0.03f);
    EXPECT_TRUE(greenish(pixel(img, 220, 120)));
    EXPECT_TRUE(reddish(pixel(img, 220, 30))) << "a picture that does not load shows its colour";
    EXPECT_GT(countBright(img, {100, 185, 120, 50}), 30) << "the text's strokes";
}

}  // namespace
}  // namespace ls
