// Primitive meshes and camera projection: the shapes scenes are authored against, and the
// handedness of the view (this engine's cameras have +X on the right looking down +Z).

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "desktop/draw_list.h"
#include "desktop/meshes.h"
#include "desktop/view.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/media/renderers.h"

namespace ls {
namespace {

// Half extents are measured from the origin on both sides, so a mesh that is the right size but
// off centre fails too. `inside` stays at the origin unless a face's plane runs through it: seen
// from there, such a face gives a dot product of zero and would count as facing inwards.
struct ShapeCase {
    MeshShape shape;
    glm::vec3 halfExtent;
    glm::vec3 inside{0.0f};  // a point the solid shapes' faces point away from
};

// Where a triangle of the shape should face, seen from its centre `c`.
glm::vec3 outwardAt(const ShapeCase& s, glm::vec3 c) {
    // Flat shapes need a fixed direction: their triangle centres lie in one plane with the origin,
    // so `c - inside` would be at right angles to the normal and the dot product zero.
    switch (s.shape) {
        case MeshShape::Plane:
        case MeshShape::Disc:
            return {0, 1, 0};
        case MeshShape::Quad:
            return {0, 0, -1};
        case MeshShape::Torus:  // away from the circle the tube goes round
            // The tube's circle has radius 0.4 and the tube 0.1, which makes the 0.5 half extent.
            // At c = (0.3, 0, 0), on the hole's side, this gives (-0.1, 0, 0), towards the hole;
            // measured from the origin it would point into the tube.
            return c - glm::normalize(glm::vec3(c.x, 0, c.z)) * 0.4f;
        default:
            return c - s.inside;
    }
}

void checkShape(const ShapeCase& c, const MeshData& m);

class PrimitiveMesh : public testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMesh, HasTheDocumentedSizeUnitNormalsAndOutwardTriangles) {
    const ShapeCase c = GetParam();
    // Index count of the detail before, with zero meaning there was none yet. After the loop it
    // holds the coarsest detail's count.
    std::size_t finer = 0;
    for (int d = 0; d < kMeshDetailCount; ++d) {
        SCOPED_TRACE(testing::Message() << "detail " << d);
        const MeshData m = buildMesh(c.shape, static_cast<MeshDetail>(d));
        checkShape(c, m);
        if (finer > 0) {
            EXPECT_LE(m.indices.size(), finer) << "a coarser detail has no more";
        }
        finer = m.indices.size();
    }
    // Only curved shapes must lose triangles. Flat-faced ones may use the same mesh at each
    // detail, which is why the loop accepts equal counts.
    if (curveRadius(c.shape, glm::vec3(1.0f)) > 0.0f) {
        EXPECT_LT(finer, buildMesh(c.shape, MeshDetail::Fine).indices.size())
            << "the coarsest detail has fewer triangles than the finest";
    }
}

// Returns void because the ASSERT macros need that. A fatal failure leaves this function alone,
// and the caller goes on to the next detail.
void checkShape(const ShapeCase& c, const MeshData& m) {
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // The bounds start inside out, so the first vertex sets both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis], c.halfExtent[axis], 1e-3f) << "axis " << axis;
        EXPECT_NEAR(lo[axis], -c.halfExtent[axis], 1e-3f) << "axis " << axis;
    }
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const glm::vec3 a = m.vertices[m.indices[i]].position;
        const glm::vec3 b = m.vertices[m.indices[i + 1]].position;
        const glm::vec3 cc = m.vertices[m.indices[i + 2]].position;
        // The winding decides which way this points: a = (0, 0, 0), b = (0, 0, 1), cc = (1, 0, 0)
        // gives (0, 1, 0), facing up. Its length is twice the triangle's area, so zero means the
        // corners coincide or lie on one line. Only the sign of the dot product below matters, so
        // nothing is normalised.
        const glm::vec3 facing = glm::cross(b - a, cc - a);
        ASSERT_GT(glm::length(facing), 0.0f) << "degenerate triangle " << i / 3;
        const glm::vec3 outwards = outwardAt(c, (a + b + cc) / 3.0f);
        EXPECT_GT(glm::dot(facing, outwards), 0.0f) << "triangle " << i / 3 << " faces inwards";
    }
}

// A half extent of zero marks a flat shape and demands that its vertices lie in that plane. A new
// shape needs a row here, and a case in `outwardAt` if one inner point cannot tell its outside.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMesh,
    testing::Values(ShapeCase{MeshShape::Box, {0.5f, 0.5f, 0.5f}},
                    ShapeCase{MeshShape::Sphere, {0.5f, 0.5f, 0.5f}},
                    ShapeCase{MeshShape::Capsule, {0.5f, 1.0f, 0.5f}},
                    ShapeCase{MeshShape::Cylinder, {0.5f, 1.0f, 0.5f}},
                    ShapeCase{MeshShape::Plane, {5.0f, 0.0f, 5.0f}},
                    ShapeCase{MeshShape::RoundedBox, {0.5f, 0.5f, 0.5f}},
                    ShapeCase{MeshShape::Cone, {0.5f, 0.5f, 0.5f}},
                    ShapeCase{MeshShape::Torus, {0.5f, 0.1f, 0.5f}},
                    ShapeCase{MeshShape::Wedge, {0.5f, 0.5f, 0.5f}, {0.0f, -0.25f, -0.25f}},
                    ShapeCase{MeshShape::Disc, {0.5f, 0.0f, 0.5f}},
                    ShapeCase{MeshShape::Quad, {0.5f, 0.5f, 0.0f}}));

// How far `p` lies outside the mesh's faces: above zero past one of their planes at least.
float outsideBy(const MeshData& m, glm::vec3 p) {
    // Takes the largest signed distance to the planes of the faces. For a unit box, (0.4, 0, 0)
    // gives -0.1 and (0.6, 0, 0) gives 0.1. A negative result means inside only for a convex mesh
    // with outward triangles; in a hollowed one, an inner point can be in front of some face.
    float most = -1e9f;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = m.vertices[m.indices[i]].position;
        // Unit length makes the dot product below a distance, so it can be compared with a margin
        // in world units.
        const glm::vec3 n = glm::normalize(glm::cross(m.vertices[m.indices[i + 1]].position - a,
                                                      m.vertices[m.indices[i + 2]].position - a));
        most = std::max(most, glm::dot(p - a, n));
    }
    return most;
}

TEST(InnerProxy, TheShrunkCoarsestMeshLiesInsideTheShapeAtEveryDetail) {
    for (int s = 0; s < kBuiltInShapeCount; ++s) {
        const auto shape = static_cast<MeshShape>(s);
        if (!hasInnerProxy(shape)) continue;
        const MeshData proxy = buildMesh(shape, MeshDetail::Coarse);
        for (int d = 0; d < kMeshDetailCount; ++d) {
            const MeshData mesh = buildMesh(shape, static_cast<MeshDetail>(d));
            // Testing the proxy's vertices is enough: when they are all inside a convex mesh, so
            // are the faces between them.
            float worst = -1e9f;
            for (const MeshVertex& v : proxy.vertices)
                worst = std::max(worst, outsideBy(mesh, v.position * kInnerProxyScale));
            // Asks for a gap of 0.002 units and not just for being inside, so the proxy's surface
            // never touches the drawn one.
            EXPECT_LT(worst, -0.002f) << "shape " << s << " at detail " << d;
        }
    }
    // Unshrunk, the coarsest sphere pokes out of the one cut in 12 segments.
    const MeshData coarse = buildMesh(MeshShape::Sphere, MeshDetail::Coarse);
    const MeshData twelve = buildMesh(MeshShape::Sphere, MeshDetail::MediumCoarse);
    float worst = -1e9f;
    for (const MeshVertex& v : coarse.vertices)
        worst = std::max(worst, outsideBy(twelve, v.position));
    // Flat faces between points on a sphere lie beneath the curve, so a vertex on the curve can
    // stick out past them. This shows that the scale is needed.
    EXPECT_GT(worst, 0.0f);
}

TEST(CameraView, LooksDownPlusZWithPlusXOnTheRight) {
    CameraView cam;  // at the origin, unturned
    const glm::vec2 screen{800, 600};
    const glm::mat4 vp = cam.viewProjection(screen);

    auto ahead = projectToScreen(vp, screen, {0, 0, 5});
    ASSERT_TRUE(ahead);
    // A point on the view axis lands in the middle of the screen, 800 / 2 and 600 / 2, whatever
    // its depth.
    EXPECT_NEAR(ahead->x, 400, 1e-3);
    EXPECT_NEAR(ahead->y, 300, 1e-3);

    auto right = projectToScreen(vp, screen, {1, 0, 5});
    auto up = projectToScreen(vp, screen, {0, 1, 5});
    ASSERT_TRUE(right && up);
    EXPECT_GT(right->x, 400);
    EXPECT_GT(up->y, 300);  // screen y is up from the bottom edge

    // Behind the camera the perspective divide would mirror the point back onto the screen, so
    // there must be no result at all.
    EXPECT_FALSE(projectToScreen(vp, screen, {0, 0, -5})) << "behind the camera";
}

TEST(CameraView, TurningPositiveAboutYFacesPlusX) {
    CameraView cam;
    cam.position = {0, 1, 0};
    // A quarter turn about +Y carries +Z to +X. The point has the camera's own height of 1, so it
    // must land in the centre on both axes.
    cam.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::vec2 screen{640, 480};
    auto p = projectToScreen(cam.viewProjection(screen), screen, {10, 1, 0});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 320, 1e-2);
    EXPECT_NEAR(p->y, 240, 1e-2);
}

TEST(CameraView, AWiderFieldOfViewShowsThingsSmaller) {
    CameraView narrow, wide;
    narrow.fieldOfView = 30;
    wide.fieldOfView = 90;
    const glm::vec2 screen{640, 480};
    auto a = projectToScreen(narrow.viewProjection(screen), screen, {0, 1, 5});
    auto b = projectToScreen(wide.viewProjection(screen), screen, {0, 1, 5});
    ASSERT_TRUE(a && b);
    // Compares distances from the middle row, 240. They go with 1 / tan(half the angle), so 30
    // degrees shows the offset about 3.7 times as large as 90.
    EXPECT_GT(a->y - 240, b->y - 240);
}

// What scenarios and the game ask of a scene camera (where a point shows) is where the 3D view
// draws it: a turned, tilted camera, points ahead, aside and off the screen, and one behind it.
TEST(CameraView, ASceneCamerasScreenPointIsWhereTheViewDrawsIt) {
    World world;
    std::unique_ptr<Scene> scene = world.newScene("camera");
    GameObject& o = scene->createRoot("Camera");
    Camera& camera = o.addComponent<Camera>();
    camera.fieldOfView = 50;
    o.transform().setLocalPosition({1, 3, -10});
    o.transform().setLocalEulerAngles({20, -25, 0});
    // Built from the world position and rotation, after both have been set on the transform.
    const CameraView view{o.transform().position(), o.transform().rotation(), camera.fieldOfView};
    // One 4:3 and one 21:9 screen, so a mistake in the aspect ratio cannot hide.
    for (const glm::vec2 screen : {glm::vec2{960, 720}, glm::vec2{1680, 720}}) {
        const glm::mat4 vp = view.viewProjection(screen);
        for (const glm::vec3 p :
             {glm::vec3{-5, 1.9f, -1}, glm::vec3{4, 0, 2}, glm::vec3{-30, 0, 0}}) {
            const auto want = projectToScreen(vp, screen, p);
            const auto got = camera.screenPoint(p, screen);
            // Being off the screen's edge is no reason for an empty result; both must still give a
            // point.
            ASSERT_TRUE(want && got);
            EXPECT_NEAR(got->x, want->x, 0.05f) << screen.x;
            EXPECT_NEAR(got->y, want->y, 0.05f) << screen.x;
        }
        EXPECT_FALSE(camera.screenPoint({1, 3, -20}, screen)) << "behind the camera";
    }
}

}  // namespace
}  // namespace ls
