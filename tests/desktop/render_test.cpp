// The drawing path on hand-made data, in a real GL context (SDL's offscreen EGL surface when
// there is no display): sky, lit primitives from the camera, materials, shadows, instancing,
// billboards, the 2D layer over them, and memory that stays flat frame after frame.

#include <gtest/gtest.h>

#include <imgui.h>
#include <glm/gtc/matrix_transform.hpp>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "desktop/painter.h"
#include "desktop/scene_renderer.h"
#include "desktop/screenshot.h"
#include "desktop/window.h"
#include "tests/desktop/pixels.h"

namespace ls {
namespace {

// Each test gets its own window with a live GL context and its own renderer, draws hand-made
// scenes through `frame()`, and judges the result by the colour of chosen pixels or by the
// renderer's counters of shadow passes and draw calls. `frame()` draws the 3D scene first, lays
// the 2D paint list over it and reads the finished picture back. The renderer keeps shadow maps
// between frames, so the order of frames within a test matters. Tests of that reuse put a fresh
// renderer in `renderer_` and compare its picture, drawn from scratch, with the one that relied on
// kept maps.
class Render : public testing::Test {
protected:
    // Sample points throughout the tests are worked out from this size or written for it, so
    // changing it means revisiting the literal pixel positions and pixel counts below.
    static constexpr int kWidth = 320, kHeight = 240;

    void SetUp() override {
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.offscreen = !hasDisplay();
        std::string why;
        window_ = Window::open(config, why);
        // A fatal failure here makes gtest skip the test body, so no test runs without a window.
        // `TearDown` still runs, and resetting the empty pointers does nothing.
        ASSERT_NE(window_, nullptr) << why;
        renderer_ = std::make_unique<SceneRenderer>();
    }
    void TearDown() override {
        // The renderer was created in the window's GL context, so it must be destroyed while that
        // window still exists.
        renderer_.reset();
        window_.reset();
    }

    // Draws one complete frame and returns its pixels. A null camera is allowed and is passed on
    // to the renderer. Calling it twice is two frames as far as the renderer's kept state goes,
    // which the shadow tests count on.
    Image8 frame(const CameraView* camera, const SkyLook& sky, const std::vector<MeshItem>& meshes,
                 const PaintList& paint = {}, const SceneExtras& extras = {}) {
        const glm::ivec2 size = window_->drawableSize();
        // The scene goes into the framebuffer before the interface, because `renderFrame()` puts
        // the 2D layer on top of whatever is already there.
        renderer_->draw(size, camera, sky, meshes, extras);
        window_->beginFrame();
        Painter painter(".", window_->fonts(), window_->shadowCorners());
        // ImGui's background draw list belongs to the current frame, so painting has to happen
        // between `beginFrame()` and `renderFrame()`.
        painter.paint(paint, *ImGui::GetBackgroundDrawList(), 1.0f);
        window_->renderFrame();
        // Read before the swap: once the buffers are swapped, the contents of the back buffer are
        // no longer guaranteed to be this frame.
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
    // Picture rows count from the top, so row 2 is just under the upper edge and `kHeight - 3`,
    // row 237, just above the lower one.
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
        {MeshShape::Box, glm::translate(glm::mat4(1), {1.2f, 0, 0}), {1, 0, 0, 1}},  // right
        {MeshShape::Sphere, glm::translate(glm::mat4(1), {-1.2f, 0, 0}), {0, 1, 0, 1}},
    };
    const Image8 img = frame(&camera, sky, meshes);
    // The two shapes stand 1.2 units either side of the view's axis, and the samples lie equally
    // far from the middle column, 160: 320 * 3 / 4 - 10 = 230 and 320 / 4 + 10 = 90. A picture
    // flipped left to right would swap red and green and fail.
    const glm::vec3 right = pixel(img, kWidth * 3 / 4 - 10, kHeight / 2);
    const glm::vec3 left = pixel(img, kWidth / 4 + 10, kHeight / 2);
    EXPECT_TRUE(reddish(right)) << describe(right);
    EXPECT_TRUE(greenish(left)) << describe(left);
    const glm::vec3 corner = pixel(img, 3, 3);
    EXPECT_LT(corner.r + corner.g + corner.b, 0.5f) << "the dark sky around them";
}

TEST_F(Render, ClosedShapesShowTheirOutsideAndOpenOnesBothSides) {
    SkyLook sky;
    sky.top = sky.horizon = sky.bottom = {0.1f, 0.1f, 0.1f, 1};
    const glm::mat4 ahead = glm::translate(glm::mat4(1), {0, 0, 3});
    // A scale of -1 on one axis reverses the winding of every triangle, so culling that ignored
    // the sign of the model matrix's determinant would drop the outside faces and keep the inside
    // ones.
    const glm::mat4 mirrored = glm::scale(glm::mat4(1), {-1, 1, 1});
    // `seen` says whether the middle pixel should show the red mesh. The boxes scaled by 4 enclose
    // the camera, which then faces only their inner walls, and these must not be drawn. The disc
    // has no inside, so it must show even when turned away.
    struct Case {
        const char* what;
        MeshShape shape;
        glm::mat4 model;
        bool seen;
    } cases[] = {
        {"a box ahead", MeshShape::Box, ahead, true},
        {"a mirrored box ahead", MeshShape::Box, ahead * mirrored, true},
        {"a sphere ahead", MeshShape::Sphere, ahead, true},
        {"a box round the camera", MeshShape::Box, glm::scale(glm::mat4(1), glm::vec3(4)), false},
        {"a mirrored box round the camera", MeshShape::Box,
         glm::scale(glm::mat4(1), glm::vec3(-4, 4, 4)), false},
        {"a disc ahead facing away", MeshShape::Disc,
         ahead * glm::rotate(glm::mat4(1), glm::radians(90.0f), {1, 0, 0}), true},
    };
    CameraView camera;
    for (const Case& c : cases) {
        const Image8 img = frame(&camera, sky, {{c.shape, c.model, {1, 0, 0, 1}}});
        const glm::vec3 middle = pixel(img, kWidth / 2, kHeight / 2);
        EXPECT_EQ(reddish(middle), c.seen) << c.what << ": " << describe(middle);
    }
}

// `shadowPasses()` adds up over the renderer's life, so each step changes one thing and checks
// whether the total rose by one or stayed put.
TEST_F(Render, TheShadowMapIsDrawnAgainOnlyWhenTheSunOrACasterMoves) {
    CameraView camera;
    camera.position = {0, 6, -6};
    camera.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
    std::vector<MeshItem> meshes{
        {MeshShape::Box, glm::scale(glm::mat4(1), {20, 0.1f, 20}), {0.8f, 0.8f, 0.8f, 1}},
        {MeshShape::Sphere, glm::translate(glm::mat4(1), {0, 1, 0}), {0.8f, 0.8f, 0.8f, 1}}};
    SkyLook sky;
    const Image8 first = frame(&camera, sky, meshes);
    EXPECT_EQ(renderer_->shadowPasses(), 1);
    const Image8 again = frame(&camera, sky, meshes);
    EXPECT_EQ(renderer_->shadowPasses(), 1) << "nothing moved";
    // Exact equality is fair here: both frames have the same input, and the second is lit from the
    // map that the first one drew.
    EXPECT_EQ(first.rgb, again.rgb) << "the kept map gives the same picture";
    // An alpha of 0.5 makes this sphere see-through. It joins the list without becoming a caster,
    // so the kept map still holds.
    meshes.push_back({MeshShape::Sphere, glm::translate(glm::mat4(1), {2, 1, 0}), {1, 1, 1, 0.5f}});
    frame(&camera, sky, meshes);
    EXPECT_EQ(renderer_->shadowPasses(), 1) << "see-through meshes cast no shadow";
    meshes[1].model = glm::translate(glm::mat4(1), {0, 1.2f, 0});
    frame(&camera, sky, meshes);
    EXPECT_EQ(renderer_->shadowPasses(), 2) << "a caster moved";
    sky.rotation = 40.0f;
    frame(&camera, sky, meshes);
    EXPECT_EQ(renderer_->shadowPasses(), 3) << "the sun turned";
    camera.position.x += 20.0f;
    frame(&camera, sky, meshes);
    EXPECT_EQ(renderer_->shadowPasses(), 4) << "the map follows the camera";
}

// Casters that have stood still long enough go into a map of their own, and moving ones are added
// on top of it. `stillShadowPasses()` counts the drawings of that still map, `shadowPasses()`
// those of the map as a whole. The pictures must match the ones a new renderer makes with no
// history.
TEST_F(Render, StillCastersKeepTheirOwnShadowMapWhileOthersMove) {
    CameraView camera;
    camera.position = {0, 6, -6};
    camera.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
    const glm::vec4 grey{0.8f, 0.8f, 0.8f, 1};
    std::vector<MeshItem> meshes{
        {MeshShape::Box, glm::scale(glm::mat4(1), {20, 0.1f, 20}), grey},
        {MeshShape::Sphere, glm::translate(glm::mat4(1), {-1.5f, 1, 0}), grey},
        {MeshShape::Sphere, glm::translate(glm::mat4(1), {1.5f, 1, 0}), grey}};
    SkyLook sky;
    // Enough frames for the ground and the left sphere to pass the stillness threshold, with a few
    // to spare in which the still map must not be drawn again.
    const int frames = StillCasters::kStillFrames + 3;
    for (int i = 0; i < frames; ++i) {
        // The right sphere rises by 0.05 each frame, so it never counts as still, and the whole
        // map has to be renewed every time.
        meshes[2].model = glm::translate(glm::mat4(1), {1.5f, 1.0f + 0.05f * i, 0});
        frame(&camera, sky, meshes);
    }
    EXPECT_EQ(renderer_->shadowPasses(), frames) << "a caster moved in every frame";
    EXPECT_EQ(renderer_->stillShadowPasses(), 2)
        << "once while nothing had stood still yet, once when the ground and a sphere had";
    // The meshes are as the loop left them, with the sphere at the height for `frames - 1`. The
    // same height is set again for `back` below, which is why the two pictures must be equal.
    const Image8 kept = frame(&camera, sky, meshes);
    EXPECT_EQ(renderer_->stillShadowPasses(), 2);
    // The moving caster leaps across the map: its old shadow must go with it.
    meshes[2].model = glm::translate(glm::mat4(1), {-5.0f, 1.0f, 3.0f});
    const Image8 leapt = frame(&camera, sky, meshes);
    EXPECT_EQ(renderer_->stillShadowPasses(), 2);
    meshes[2].model = glm::translate(glm::mat4(1), {1.5f, 1.0f + 0.05f * (frames - 1), 0});
    const Image8 back = frame(&camera, sky, meshes);
    // A new renderer has no still map and no record of who stood still, so its first frame serves
    // as the reference for the picture made from kept maps.
    renderer_ = std::make_unique<SceneRenderer>();
    EXPECT_EQ(frame(&camera, sky, meshes).rgb, back.rgb)
        << "the still map with the moving caster on top gives the picture drawn from scratch";
    EXPECT_EQ(back.rgb, kept.rgb);
    meshes[2].model = glm::translate(glm::mat4(1), {-5.0f, 1.0f, 3.0f});
    renderer_ = std::make_unique<SceneRenderer>();
    EXPECT_EQ(frame(&camera, sky, meshes).rgb, leapt.rgb) << "where it leapt to";

    // A new caster comes to rest while one keeps moving: the still map takes it, and the map
    // sampled gets its shadow where it lies.
    auto sway = [&](int i) {
        // The height cycles through 1.0, 1.05, 1.1 and 1.15, so neighbouring frames of a loop
        // always differ and the sphere keeps moving while staying near its place.
        meshes[2].model = glm::translate(glm::mat4(1), {1.5f, 1.0f + 0.05f * (i % 4), 0});
    };
    for (int i = 0; i <= StillCasters::kStillFrames; ++i) sway(i), frame(&camera, sky, meshes);
    meshes.push_back({MeshShape::Sphere, glm::translate(glm::mat4(1), {-1.5f, 1, 2.5f}), grey});
    for (int i = 0; i <= StillCasters::kStillFrames + 1; ++i) sway(i), frame(&camera, sky, meshes);
    // The total is noted here rather than written as a number, since only the next frame matters:
    // with the new sphere already taken in, it must add no still pass.
    const int stillPasses = renderer_->stillShadowPasses();
    sway(1);
    const Image8 rested = frame(&camera, sky, meshes);
    EXPECT_EQ(renderer_->stillShadowPasses(), stillPasses);
    renderer_ = std::make_unique<SceneRenderer>();
    EXPECT_EQ(frame(&camera, sky, meshes).rgb, rested.rgb) << "a caster that came to rest";

    // The renderer made just above has drawn one frame, so its count stands at 1. A turn of 0.1
    // must leave it there, and the turn to 5 must raise it to 2.
    sky.rotation = 0.1f;  // a sky turning slowly moves the shadows in steps, not every frame
    frame(&camera, sky, meshes);
    EXPECT_EQ(renderer_->shadowPasses(), 1);
    sky.rotation = 5.0f;
    frame(&camera, sky, meshes);
    EXPECT_EQ(renderer_->shadowPasses(), 2) << "the sun turned far enough to move them";
}

TEST_F(Render, ShadowsDrawnAFrameAheadGiveTheSamePictures) {
    const glm::vec4 grey{0.8f, 0.8f, 0.8f, 1};
    // Everything one frame needs, kept by value, so the same sequence can be played twice and a
    // frame's successor is known in advance.
    struct View {
        CameraView camera;
        SkyLook sky;
        std::vector<MeshItem> meshes;
    };
    // This one view is altered step by step and copied into the list after each step, so every
    // entry builds on the changes before it.
    View v;
    v.camera.position = {0, 6, -6};
    v.camera.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
    v.meshes = {{MeshShape::Box, glm::scale(glm::mat4(1), {20, 0.1f, 20}), grey},
                {MeshShape::Sphere, glm::translate(glm::mat4(1), {-1.5f, 1, 0}), grey},
                {MeshShape::Sphere, glm::translate(glm::mat4(1), {1.5f, 1, 0}), grey}};
    // The camera pans over still casters (the map follows it: the still map is drawn again each
    // frame, while the frame before, drawn ahead, is yet to be lit from it as it was), then a
    // caster moves, comes to rest while the camera pans on, and the sun turns.
    std::vector<View> views;
    for (int i = 0; i < 2 * StillCasters::kStillFrames + 4; ++i) {
        v.camera.position.x += 0.3f;
        views.push_back(v);
    }
    for (int i = 1; i <= 3; ++i) {
        v.meshes[2].model = glm::translate(glm::mat4(1), {1.5f, 1.0f + 0.2f * i, 0});
        views.push_back(v);
    }
    for (int i = 0; i < StillCasters::kStillFrames + 2; ++i) {
        v.camera.position.x -= 0.3f;
        views.push_back(v);
    }
    v.sky.rotation = 30.0f;
    views.push_back(v);
    // The last view comes twice, so the run also covers a frame ahead in which nothing has
    // changed.
    views.push_back(v);

    // The reference pictures: the same views through a renderer that is never asked to draw
    // shadows ahead.
    std::vector<Image8> drawnInTurn;
    for (View& view : views) drawnInTurn.push_back(frame(&view.camera, view.sky, view.meshes));
    renderer_ = std::make_unique<SceneRenderer>();
    // The first frame has no predecessor to prepare it, so its shadows are requested before the
    // loop. From then on step i asks for the shadows of i + 1 and only afterwards draws frame i,
    // so the renderer must hold the shadows of two frames at once without mixing them up.
    renderer_->drawShadowsAhead(&views[0].camera, views[0].sky, views[0].meshes);
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (i + 1 < views.size())
            renderer_->drawShadowsAhead(&views[i + 1].camera, views[i + 1].sky,
                                        views[i + 1].meshes);
        EXPECT_EQ(frame(&views[i].camera, views[i].sky, views[i].meshes).rgb, drawnInTurn[i].rgb)
            << "frame " << i;
    }
}

TEST_F(Render, WithoutACameraOnlyTheSkyColourFillsTheView) {
    SkyLook sky;
    sky.bottom = {0.2f, 0.4f, 0.6f, 1};
    // The box sits at the origin and would be an obvious red, yet with no camera it must not
    // appear. Only `bottom` is set, and that is the colour expected.
    const Image8 img = frame(nullptr, sky, {{MeshShape::Box, glm::mat4(1), {1, 0, 0, 1}}});
    const glm::vec3 c = pixel(img, kWidth / 2, kHeight / 2);
    EXPECT_NEAR(c.r, 0.2f, 0.02f);
    EXPECT_NEAR(c.b, 0.6f, 0.02f);
}

TEST_F(Render, ThePaintLayerCoversTheSceneWithFillsCirclesAndText) {
    SkyLook sky;
    sky.bottom = {0, 0, 0, 1};
    PaintList paint;
    // Rectangles are x, y, width, height from the top left. The sample at (60, 35) is the middle
    // of this one: 10 + 100 / 2 and 10 + 50 / 2. Half white over blue gives red 0.5 * 1 + 0.5 * 0
    // = 0.5, while blue stays at 1.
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
    // Letter shapes depend on the font's rasterising, so the test counts bright pixels in the
    // text's area instead of naming exact ones.
    EXPECT_GT(countBright(img, {100, 185, 120, 50}), 30) << "the text's strokes";
}

// Draw commands of the last frame's 2D layer that draw something (not callbacks).
int interfaceDrawCalls() {
    int n = 0;
    // ImGui keeps the draw data from one render until the next frame begins, so this can be called
    // after `frame()` has returned. The pointer is null when there is none.
    const ImDrawData* d = ImGui::GetDrawData();
    for (int i = 0; d != nullptr && i < d->CmdListsCount; ++i)
        for (const ImDrawCmd& cmd : d->CmdLists[i]->CmdBuffer)
            n += cmd.UserCallback == nullptr && cmd.ElemCount > 0 ? 1 : 0;
    return n;
}

TEST_F(Render, SoftShadowsFadeOutInOneDrawCallAndOpaqueFillsKeepTheirPlace) {
    SkyLook sky;
    sky.bottom = {0, 0, 0, 1};
    PaintList paint;
    paint.push_back({.kind = PaintKind::Fill, .rect = {0, 0, 50, 50}, .color = {1, 0, 0, 1}});
    // White over the whole screen hides the red square before it, so a trace of red at (25, 25)
    // would mean the order was lost.
    paint.push_back(
        {.kind = PaintKind::Fill, .rect = {0, 0, kWidth, kHeight}, .color = {1, 1, 1, 1}});
    // A large opaque strip (painted as a clear) keeps its place in the order: the half-white
    // fill over it blends with it.
    paint.push_back({.kind = PaintKind::Fill, .rect = {0, 200, kWidth, 40}, .color = {0, 1, 0, 1}});
    // Sampled at (10, 230): half white over green gives 0.5 * 1 + 0.5 * 0 = 0.5 in red and blue,
    // and green stays at 1. If the strip were drawn late, it would wipe this out and leave pure
    // green.
    paint.push_back({.kind = PaintKind::Fill, .rect = {0, 220, 40, 20}, .color = {1, 1, 1, 0.5f}});
    // The face covers x from 100 to 220, and the shadow's thickness of 20 carries it out to about
    // x = 80. The samples at 98, 90 and 84 therefore get lighter in turn, and 75 is plain white.
    // Row 120 is the middle of the face, away from the rounded corners.
    const Rect face{100, 80, 120, 80};
    paint.push_back({.kind = PaintKind::Shadow,
                     .rect = face,
                     .color = {0, 0, 0, 0.6f},
                     .rounding = 10,
                     .thickness = 20,
                     .hollow = true});
    paint.push_back({.kind = PaintKind::Fill, .rect = face, .color = {0, 0, 1, 1}, .rounding = 10});
    paint.push_back({.kind = PaintKind::Text,
                     .rect = face,
                     .color = {1, 1, 1, 1},
                     .textSize = 30,
                     .text = "Hi"});
    const Image8 img = frame(nullptr, sky, {}, paint);
    EXPECT_TRUE(near(pixel(img, 25, 25), {1, 1, 1}, 0.01f))
        << "under the screen's fill: " << describe(pixel(img, 25, 25));
    EXPECT_TRUE(bluish(pixel(img, 110, 120))) << "the face over its shadow";
    // Rows 199 and 200 lie either side of the strip's upper edge, so a strip that is off by a
    // single row fails one of the two checks.
    EXPECT_TRUE(near(pixel(img, 10, 199), {1, 1, 1}, 0.01f)) << describe(pixel(img, 10, 199));
    EXPECT_TRUE(near(pixel(img, 10, 200), {0, 1, 0}, 0.01f)) << describe(pixel(img, 10, 200));
    EXPECT_TRUE(near(pixel(img, 10, 230), {0.5f, 1, 0.5f}, 0.03f)) << describe(pixel(img, 10, 230));
    auto grey = [&](int x) { return pixel(img, x, 120).r; };
    EXPECT_LT(grey(98), 0.7f) << "dark at the edge";
    EXPECT_LT(grey(98), grey(90));
    EXPECT_LT(grey(90), grey(84)) << "fading out";
    EXPECT_NEAR(grey(75), 1.0f, 0.01f) << "gone beyond the spread";
    EXPECT_GT(countBright(img, {120, 90, 80, 60}), 30) << "the text on the face";
    // ImGui starts a new draw command when the texture or clip rectangle changes, so a single
    // command shows that nothing here forced such a change.
    EXPECT_EQ(interfaceDrawCalls(), 1) << "fills, shadow and text from one texture";
}

// With no light from the sky or the sun, whatever still shows in the picture comes from a mesh's
// emission or from a billboard.
SkyLook darkSky() {
    SkyLook sky;
    sky.top = sky.horizon = sky.bottom = {0.0f, 0.0f, 0.0f, 1};
    sky.exposure = 0.0f;  // no sun, no ambient light
    return sky;
}

TEST_F(Render, RepeatedShapesAreDrawnInOneCallEach) {
    CameraView camera;
    camera.position = {0, 3, -12};
    std::vector<MeshItem> meshes;
    // A grid of 20 columns and 10 rows. For i = 45, x is 45 % 20 - 10 = -5 and z is 45 / 20 = 2,
    // by whole-number division.
    for (int i = 0; i < 200; ++i)
        meshes.push_back({MeshShape::Box,
                          glm::translate(glm::mat4(1), {i % 20 - 10.0f, 0, i / 20}),
                          {0.8f, 0.8f, 0.8f, 1}});
    meshes.push_back({MeshShape::Sphere, glm::translate(glm::mat4(1), {0, 2, 0}), {1, 0, 0, 1}});
    frame(&camera, SkyLook{}, meshes);
    // The count is for the last frame alone: two shapes, each drawn once into the shadow map and
    // once lit, make 4, and the sky makes 5.
    EXPECT_EQ(renderer_->drawCalls(), 5)
        << "boxes and sphere into the shadow map and lit, and the sky (none is big enough on "
           "this small screen for the camera's depth pass)";
    meshes.back().castShadows = false;
    meshes.back().color.a = 0.5f;  // see-through things are drawn one by one, after the rest
    meshes.push_back(meshes.back());
    frame(&camera, SkyLook{}, meshes);
    // The opaque sphere has left the casters, so the shadow map is drawn again, now with the boxes
    // alone: one call for that, one for the boxes lit, one for the sky, and one for each of the
    // two see-through spheres.
    EXPECT_EQ(renderer_->drawCalls(), 1 + 1 + 1 + 2);
}

TEST_F(Render, MaterialsGiveEmissionAndPatterns) {
    CameraView camera;
    camera.position = {0, 0, -2.2f};
    MeshItem glowing{MeshShape::Box, glm::mat4(1), {1, 1, 1, 1}};
    glowing.emission = {1.0f, 0.5f, 0.0f};
    const glm::vec3 lit = pixel(frame(&camera, darkSky(), {glowing}), kWidth / 2, kHeight / 2);
    EXPECT_TRUE(near(lit, {1.0f, 0.5f, 0.0f}, 0.05f))
        << "its own light in the dark: " << describe(lit);
    // The same box without emission must come out black, which proves that the colour above was
    // its own light and not the sky's.
    glowing.emission = glm::vec3(0.0f);
    const glm::vec3 unlit = pixel(frame(&camera, darkSky(), {glowing}), kWidth / 2, kHeight / 2);
    EXPECT_LT(unlit.r + unlit.g + unlit.b, 0.1f) << describe(unlit);

    MeshItem checker{MeshShape::Box, glm::mat4(1), {1, 1, 1, 1}};
    checker.pattern = MaterialPattern::Checker;
    checker.patternColor = {1, 0, 0, 1};
    checker.patternScale = 0.25f;  // four squares across the face
    const Image8 img = frame(&camera, SkyLook{}, {checker});
    // The window sampled is 80 by 80 pixels, 6400 in all. An even checker gives each colour up to
    // about half, so 1500 leaves room for the borders and the shading.
    int red = 0, white = 0;
    for (int y = kHeight / 2 - 40; y < kHeight / 2 + 40; ++y)
        for (int x = kWidth / 2 - 40; x < kWidth / 2 + 40; ++x) {
            const glm::vec3 c = pixel(img, x, y);
            red += reddish(c) ? 1 : 0;
            white += (c.g > 0.5f && c.b > 0.5f) ? 1 : 0;
        }
    EXPECT_GT(red, 1500);
    EXPECT_GT(white, 1500);
}

TEST_F(Render, ASeeThroughClosedShapeShowsOnlyItsNearSide) {
    // Half see-through over the dark: one layer lets half its light through, where its far
    // inside walls drawn as well would add theirs.
    CameraView camera;
    camera.position = {0, 0, -3};
    const SkyLook sky = darkSky();
    MeshItem box{MeshShape::Box, glm::mat4(1), {1, 1, 1, 1}};
    box.emission = {0.8f, 0.0f, 0.0f};
    const glm::vec3 solid = pixel(frame(&camera, sky, {box}), kWidth / 2, kHeight / 2);
    box.color.a = 0.5f;
    const glm::vec3 seeThrough = pixel(frame(&camera, sky, {box}), kWidth / 2, kHeight / 2);
    // If the solid face reads 0.8, one half-transparent layer over black gives 0.4. With the far
    // wall drawn behind it, the result would be 0.4 + 0.5 * 0.4 = 0.6, well outside the tolerance.
    EXPECT_NEAR(seeThrough.r, solid.r * 0.5f, 0.04f) << describe(seeThrough);
}

TEST_F(Render, AShadowFallsOnTheGroundAwayFromTheSun) {
    CameraView camera;  // straight down onto the ground
    camera.position = {0, 10, 0};
    camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    SkyLook sky;
    sky.rotation = 0;
    const glm::vec3 toSun = sunDirection(sky.rotation);
    // The slab is 1 thick and centred at -0.5, so its upper face is the plane y = 0 that the
    // ground points below rely on. The second box is centred at 1.5 and floats clear of it.
    std::vector<MeshItem> meshes{
        {MeshShape::Box,
         glm::scale(glm::translate(glm::mat4(1), {0, -0.5f, 0}), {20, 1, 20}),
         {0.8f, 0.8f, 0.8f, 1}},
        {MeshShape::Box, glm::translate(glm::mat4(1), {0, 1.5f, 0}), {0.8f, 0.8f, 0.8f, 1}}};
    // `groundAt` reads this copy by reference, so it must be set again whenever the camera moves,
    // as is done before the rail is looked at.
    CameraView from = camera;
    auto groundAt = [&](const Image8& img, glm::vec3 world) {
        const auto p =
            projectToScreen(from.viewProjection({kWidth, kHeight}), {kWidth, kHeight}, world);
        // The projected y counts up from the bottom while picture rows count down from the top: a
        // y of 200 becomes row 240 - 1 - 200 = 39.
        return pixel(img, static_cast<int>(p->x), kHeight - 1 - static_cast<int>(p->y));
    };
    const Image8 img = frame(&camera, sky, meshes);
    const glm::vec3 away = glm::normalize(glm::vec3(-toSun.x, 0, -toSun.z));
    // The two samples lie 1.6 units from the box's centre on opposite sides, one along the
    // shadow's direction and one towards the sun, so they differ in shadow but hardly in anything
    // else.
    const glm::vec3 shadow = groundAt(img, away * 1.6f);
    const glm::vec3 sunny = groundAt(img, -away * 1.6f);
    EXPECT_LT(shadow.r, sunny.r * 0.75f) << describe(shadow) << " against " << describe(sunny);
    renderer_->setShadows(false);
    // The same ground point without shadows must be as bright as the sunny side, which rules out
    // the shading of the slab itself as the cause of the difference.
    const glm::vec3 without = groundAt(frame(&camera, sky, meshes), away * 1.6f);
    EXPECT_NEAR(without.r, sunny.r, 0.03f) << "no shadow with shadows off";
    renderer_->setShadows(true);

    // A rail 4 cm thick, half a metre up and across the map's texels at a slant, throws a shadow
    // dark along all its length: no dashes, no gaps.
    camera.position = {0, 4, 0};
    from = camera;
    const glm::vec3 along = glm::normalize(glm::vec3(1, 0, 0.35f));
    // A turn by an angle about +y takes +x to (cos, 0, -sin), hence the minus on z. For `along`
    // the angle is about -19 degrees. Scaling is innermost, so the rail gets its length along its
    // own x before it is turned and lifted.
    const glm::mat4 rail =
        glm::scale(glm::rotate(glm::translate(glm::mat4(1), {0, 0.5f, 0}),
                               std::atan2(-along.z, along.x), glm::vec3(0, 1, 0)),
                   {4.0f, 0.04f, 0.04f});
    const Image8 railShadow =
        frame(&camera, sky, {meshes[0], {MeshShape::Box, rail, {0.8f, 0.8f, 0.8f, 1}}});
    const glm::vec3 open = groundAt(railShadow, {0, 0, -1.2f});
    float lightest = 0.0f;
    // 61 points, 0.04 apart, run from -1.2 to 1.2 along the rail, well inside its ends at -2 and
    // 2.
    for (int i = -30; i <= 30; ++i) {
        const glm::vec3 onRail = along * (static_cast<float>(i) * 0.04f) + glm::vec3(0, 0.5f, 0);
        // Follows the sun's ray from the rail down to y = 0. If `toSun.y` were 0.5, a point at
        // height 0.5 would move by exactly one `toSun`, ending on the ground where its shadow
        // falls.
        const glm::vec3 c = groundAt(railShadow, onRail - toSun * (onRail.y / toSun.y));
        // Keeping the lightest sample rather than an average lets a single gap in the shadow fail
        // the test.
        lightest = std::max(lightest, c.r);
    }
    EXPECT_LT(lightest, open.r * 0.85f)
        << "the rail's shadow breaks up: " << lightest << " against open ground " << open.r;
}

TEST_F(Render, SkinOnTheSideAwayFromTheSunKeepsItsWarmth) {
    const glm::vec3 skin{0.85f, 0.68f, 0.55f};
    // How far red exceeds blue, as a share of the whole, so brightness cancels out. The skin
    // colour gives (0.85 - 0.55) / 2.08, about 0.144, and any grey gives 0.
    auto warmth = [](glm::vec3 c) { return (c.r - c.b) / (c.r + c.g + c.b); };
    CameraView camera;
    camera.position = {0, 0, -4};
    SkyLook sky;
    sky.rotation = 180.0f;  // the sun ahead, beyond the sphere: the camera sees its shaded side
    MeshItem sphere{MeshShape::Sphere, glm::scale(glm::mat4(1), glm::vec3(2.0f)), {skin, 1}};
    const glm::vec3 shaded = pixel(frame(&camera, sky, {sphere}), kWidth / 2, kHeight / 2);
    EXPECT_GT(warmth(shaded), warmth(skin) * 0.95f)
        << "shaded skin " << describe(shaded) << " has gone grey";
    // Without this check a sphere that was wrongly lit from the front would pass the warmth test
    // easily.
    EXPECT_LT(shaded.r, skin.r * 0.7f) << "and it is in shade: " << describe(shaded);
}

TEST_F(Render, ParticlesAndGlowRingsAreDrawnOverTheScene) {
    CameraView camera;
    camera.position = {0, 0, -4};
    std::vector<Billboard> particles{{{0.8f, 0, 0}, 0.6f, {1, 0, 0, 1}, BillboardLook::Disc}};
    std::vector<Billboard> rings{{{-0.8f, 0, 0}, 1.0f, {1, 1, 0, 1}, BillboardLook::GroundRing}};
    camera.rotation = glm::angleAxis(glm::radians(0.0f), glm::vec3(1, 0, 0));
    const Image8 img = frame(&camera, darkSky(), {}, {}, {particles, {}, 0.0f});
    EXPECT_TRUE(reddish(pixel(img, kWidth / 2 + 45, kHeight / 2)))
        << describe(pixel(img, kWidth / 2 + 45, kHeight / 2));
    // A ring lies flat: seen from above it is a circle of light round a dimmer middle.
    CameraView above;
    // The camera hangs straight above the ring's centre at x = -0.8, so the middle of the picture
    // is the ring's middle and the sample 29 pixels to the right falls on its band.
    above.position = {-0.8f, 3, 0};
    above.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    const Image8 top = frame(&above, darkSky(), {}, {}, {{}, rings, 0.0f});
    const float edge = glm::length(pixel(top, kWidth / 2 + 29, kHeight / 2));
    const float middle = glm::length(pixel(top, kWidth / 2, kHeight / 2));
    EXPECT_GT(edge, 0.5f);
    EXPECT_LT(middle, edge * 0.5f);
}

// Resident memory of this process, in kilobytes.
long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // The second field of `statm` is a number of pages, so it is multiplied by the page size in
    // kilobytes: 500 pages of 4096 bytes are 500 * 4 = 2000.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST_F(Render, HundredsOfFramesOffscreenKeepMemoryFlat) {
    CameraView camera;
    camera.position = {0, 2, -6};
    std::vector<MeshItem> meshes;
    for (int i = 0; i < 20; ++i)
        meshes.push_back(
            {MeshShape::Sphere, glm::translate(glm::mat4(1), {i - 10.0f, 0, 4}), {1, 1, 1, 1}});
    PaintList paint;
    paint.push_back({.kind = PaintKind::Fill, .rect = {10, 10, 100, 50}, .color = {0, 0, 1, 1}});
    // The same steps as `frame()` without the readback and the kept picture, so the images
    // themselves play no part in the memory measured.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            renderer_->draw(window_->drawableSize(), &camera, SkyLook{}, meshes);
            window_->beginFrame();
            Painter painter(".", window_->fonts(), window_->shadowCorners());
            painter.paint(paint, *ImGui::GetBackgroundDrawList(), 1.0f);
            window_->renderFrame();
            window_->swap();
        }
    };
    // The first frames fill caches and let the driver make its lasting allocations, and the
    // baseline is taken only after them.
    frames(50);
    const long before = residentKilobytes();
    frames(400);
    const long after = residentKilobytes();
    // The limit is 6144 KB over 400 frames, so a steady leak of more than about 15 KB a frame
    // fails, while small one-off growth is let through.
    EXPECT_LT(after - before, 6 * 1024) << before / 1024 << " MB, then " << after / 1024 << " MB";
}

}  // namespace
}  // namespace ls
