// What a pass of the 3D view draws: culled to its frustum, curved shapes at the detail their size
// needs, batched by pattern, facing and mesh, near to far within a batch.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "desktop/draw_list.h"
#include "desktop/mesh_item.h"
#include "desktop/view.h"

namespace ls {
namespace {

constexpr glm::vec2 kScreen{1280, 720};

// A camera at the origin looking down +Z, as the game's cameras do.
PassView cameraPass() {
    CameraView camera;
    PassView view;
    view.viewProjection = camera.viewProjection(kScreen);
    view.eye = camera.position;
    // Pixels that one unit covers at distance 1: half the screen's height over the tangent of half
    // the field of view. A radius r at distance d then covers about r * pixelsPerUnit / d pixels.
    view.pixelsPerUnit = kScreen.y * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    return view;
}

// The scale applies before the translation, so position stays the mesh's centre whatever the
// scale, even a mirroring one.
MeshItem at(MeshShape shape, glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
    MeshItem item;
    item.shape = shape;
    item.model = glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
    return item;
}

TEST(DrawList, KeepsOnlyWhatTheViewCanShow) {
    struct Case {
        const char* what;
        glm::vec3 position;
        bool shown;
    } cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind the camera", {0, 0, -10}, false},
        {"far off to the right", {40, 0, 10}, false},
        {"its edge just inside the left of the view", {-6.2f, 0, 10}, true},
        {"past the far plane", {0, 0, 1200}, false},
    };
    for (const Case& c : cases) {
        const std::vector<MeshItem> meshes{at(MeshShape::Box, c.position)};
        // One mesh per list, so the item count alone tells whether it was kept.
        EXPECT_EQ(buildDrawList(meshes, cameraPass()).items.size(), c.shown ? 1u : 0u) << c.what;
    }
}

TEST(DrawList, CurvedShapesGetCoarserWithDistanceAndStraightOnesShareOneMesh) {
    // Unit spheres placed so that their radius on screen is so many pixels.
    auto sphereOf = [](float pixels) {
        // Solves 0.5 * pixelsPerUnit / (z - 0.5) = pixels for z. The sphere's radius is 0.5 and
        // its size is judged at its nearest point, hence the extra 0.5 on the distance.
        return at(MeshShape::Sphere, {0, 0, 0.5f + 0.5f * cameraPass().pixelsPerUnit / pixels});
    };
    const struct {
        float pixels;
        MeshDetail detail;
    } sizes[] = {{120, MeshDetail::Fine},
                 {56, MeshDetail::MediumFine},
                 {28, MeshDetail::Medium},
                 {14, MeshDetail::MediumCoarse},
                 {4, MeshDetail::Coarse}};
    std::vector<MeshItem> meshes{
        at(MeshShape::Sphere, {0, 0, 2}, glm::vec3(2.0f)),  // fills much of the screen
        at(MeshShape::Sphere, {0, 0, 30}),                  // a dozen pixels across
        at(MeshShape::Sphere, {0, 0, 300}),                 // a dot
        at(MeshShape::Cone, {0, 0, 2}),
        at(MeshShape::Cone, {0, 0, 300}),
    };
    // All meshes must be added before the list is built: its items are pointers into this vector,
    // and growth could move the elements.
    for (const auto& size : sizes) meshes.push_back(sphereOf(size.pixels));
    const DrawList list = buildDrawList(meshes, cameraPass());
    // Finds a mesh by address. Each batch covers the items from first up to first + count, and the
    // detail belongs to the batch's mesh, not to the item.
    auto detailOf = [&](const MeshItem& m) {
        for (const DrawBatch& b : list.batches)
            for (std::size_t i = b.first; i < b.first + b.count; ++i)
                if (list.items[i] == &m) return b.mesh.detail;
        // ADD_FAILURE records the failure and carries on, so the value returned below only
        // completes the lambda; a missing mesh fails the test even where Fine is expected.
        ADD_FAILURE() << "not drawn";
        return MeshDetail::Fine;
    };
    EXPECT_EQ(detailOf(meshes[0]), MeshDetail::Fine);
    EXPECT_EQ(detailOf(meshes[1]), MeshDetail::MediumCoarse);
    EXPECT_EQ(detailOf(meshes[2]), MeshDetail::Coarse);
    EXPECT_EQ(detailOf(meshes[3]), detailOf(meshes[4])) << "the cone has one mesh";
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        EXPECT_EQ(detailOf(meshes[5 + i]), sizes[i].detail) << sizes[i].pixels << " pixels";
    // Ten meshes make six batches: the eight spheres fall into five details, and the two cones
    // share one mesh despite their distances.
    EXPECT_EQ(list.batches.size(), 6u) << "a batch per sphere detail and one for the cones";
}

// A transform with a negative determinant, such as scale (-1, 1, 1), reverses the winding of
// triangles on screen. Culling must switch sides with it, or the near faces would vanish and the
// far ones show, so the two boxes cannot share a batch.
TEST(DrawList, ClosedShapesCullTheirBackFacesTheWayTheirTransformWinds) {
    MeshItem model = at(MeshShape::Model, {0, 0, 5});
    auto file = std::make_shared<Model>();
    file->parts.resize(1);
    // The part is given bounds but no geometry, which is enough here: the list is built without
    // drawing anything.
    file->parts[0].boundsMin = glm::vec3(-1);
    file->parts[0].boundsMax = glm::vec3(1);
    model.modelFile = file;
    model.part = 0;
    const std::vector<MeshItem> meshes{at(MeshShape::Box, {0, 0, 5}),
                                       at(MeshShape::Box, {1, 0, 5}, {-1, 1, 1}),  // mirrored
                                       at(MeshShape::Plane, {0, -1, 5}), model};
    const DrawList list = buildDrawList(meshes, cameraPass());
    // Four batches for four meshes means each is alone in its own, which facingOf relies on as it
    // looks only at a batch's first item.
    ASSERT_EQ(list.batches.size(), 4u);
    auto facingOf = [&](const MeshItem& m) {
        for (const DrawBatch& b : list.batches)
            if (list.items[b.first] == &m) return b.facing;
        ADD_FAILURE() << "not drawn alone";
        return Facing::BothSides;
    };
    EXPECT_EQ(facingOf(meshes[0]), Facing::Front);
    EXPECT_EQ(facingOf(meshes[1]), Facing::FrontMirrored);
    EXPECT_EQ(facingOf(meshes[2]), Facing::BothSides) << "a plane is seen from both sides";
    EXPECT_EQ(facingOf(meshes[3]), Facing::BothSides) << "a model file may be open";
}

TEST(DrawList, BatchesNearToFarAndLeavesOutSeeThroughMeshes) {
    std::vector<MeshItem> meshes{at(MeshShape::Box, {0, 0, 20}), at(MeshShape::Box, {0, 0, 5}),
                                 at(MeshShape::Box, {0, 0, 10}), at(MeshShape::Box, {0, 0, 8})};
    // At distance 8 this box would come second if it were kept, so leaving it out shows in both
    // the count and the order: 5, 10, 20.
    meshes[3].color.a = 0.5f;
    const DrawList list = buildDrawList(meshes, cameraPass());
    ASSERT_EQ(list.batches.size(), 1u);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0], &meshes[1]);
    EXPECT_EQ(list.items[1], &meshes[2]);
    EXPECT_EQ(list.items[2], &meshes[0]);
}

// The third box is the first one with distance and size both multiplied by 40 (200 / 40 = 5), so
// it looks just as large on screen. Dropping meshes by distance instead of by size in pixels would
// lose it.
TEST(DrawList, TheDepthPassLeavesOutMeshesTooSmallToHideMuch) {
    const std::vector<MeshItem> meshes{at(MeshShape::Box, {0, 0, 5}),    // ~ 100 pixels across
                                       at(MeshShape::Box, {0, 0, 200}),  // a few pixels
                                       at(MeshShape::Box, {0, 0, 200}, glm::vec3(40.0f))};
    PassView hiding = cameraPass();
    // In pixels on screen, measured through pixelsPerUnit like the sizes that choose a detail.
    hiding.minRadius = 24.0f;
    const DrawList list = buildDrawList(meshes, hiding);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0], &meshes[0]);
    EXPECT_EQ(list.items[1], &meshes[2]) << "far but big";
}

// A coarse mesh with its corners on a sphere stays inside it, so its depth cannot hide what the
// real surface leaves visible. A torus has no such guarantee: straight edges around its hole cut
// into the opening. The disc and the model file keep their usual mesh as well.
TEST(DrawList, InnerProxiesTakeTheCoarsestMeshOfClosedCurvedShapesOnly) {
    MeshItem model = at(MeshShape::Model, {0, 0, 3});
    auto file = std::make_shared<Model>();
    file->parts.resize(1);
    file->parts[0].boundsMax = glm::vec3(1);
    model.modelFile = file;
    model.part = 0;
    const std::vector<MeshItem> meshes{at(MeshShape::Sphere, {0, 0, 2}, glm::vec3(2.0f)),
                                       at(MeshShape::Torus, {0, 0, 2}, glm::vec3(2.0f)),
                                       at(MeshShape::Disc, {0, -1, 3}, glm::vec3(4.0f)), model};
    PassView hiding = cameraPass();
    hiding.depthOnly = true;
    hiding.innerProxies = true;
    const DrawList list = buildDrawList(meshes, hiding);
    ASSERT_EQ(list.batches.size(), 4u);
    for (const DrawBatch& b : list.batches) {
        const MeshShape shape = list.items[b.first]->shape;
        // One comparison checks both ways: the sphere must be Coarse and the other shapes must not
        // be. Without proxies this same sphere, 2 ahead at scale 2, is drawn Fine, so distance
        // does not explain the result.
        EXPECT_EQ(b.mesh.detail == MeshDetail::Coarse, shape == MeshShape::Sphere)
            << "shape " << static_cast<int>(shape) << " drawn near at detail "
            << static_cast<int>(b.mesh.detail);
    }
}

TEST(DrawList, TheShadowPassTakesCastersOnlyWhateverTheirPattern) {
    std::vector<MeshItem> meshes{at(MeshShape::Box, {0, 0, 0}), at(MeshShape::Box, {2, 0, 0}),
                                 at(MeshShape::Box, {4, 0, 0})};
    meshes[1].pattern = MaterialPattern::Checker;
    meshes[2].castShadows = false;
    PassView sun;
    sun.viewProjection = sunLightMatrix(glm::normalize(glm::vec3(0.3f, 1, 0.2f)), {}, 24, 1024);
    sun.perspective = false;
    // The sun's view is orthographic, so size does not shrink with distance: 1024 pixels over 48
    // units, twice the 24 given to sunLightMatrix, is about 21.3 pixels per unit everywhere.
    sun.pixelsPerUnit = 1024 / 48.0f;
    sun.depthOnly = true;
    sun.castersOnly = true;
    const DrawList list = buildDrawList(meshes, sun);
    ASSERT_EQ(list.batches.size(), 1u) << "depth alone: one batch for both patterns";
    // The plain and the checkered box remain; the third is left out because it casts no shadow.
    EXPECT_EQ(list.items.size(), 2u);
}

}  // namespace
}  // namespace ls
