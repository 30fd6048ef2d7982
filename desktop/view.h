#pragma once
// Camera math for drawing: this engine's cameras look down their +Z with +X to the right and
// +Y up, so the view matrix maps (right, up, forward) to GL's (+x, +y, -z). That is a mirror of
// glm::lookAt's right-handed view; triangles seen from a camera therefore wind the other way,
// which is why the 3D pass culls clockwise faces, not counter-clockwise ones.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <optional>

namespace ls {

struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 1000.0f;

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    glm::mat4 viewProjection(glm::vec2 viewport) const {
        return projectionMatrix(viewport.y > 0 ? viewport.x / viewport.y : 1.0f) * viewMatrix();
    }
};

// Where a world point lands on a viewport of `size` pixels (origin bottom-left, +y up), or
// nothing when it is behind the camera.
std::optional<glm::vec2> projectToScreen(const glm::mat4& viewProjection, glm::vec2 size,
                                         glm::vec3 world);

// The sun's view-projection for its shadow map: a sun in direction `towardSun`, a square of
// `radius` units around `focus`, a map of `size` texels. The square is snapped to the map's texel
// grid, so moving the focus moves the map by whole texels and shadows do not shimmer; it moves
// only in steps of kShadowSnapTexels texels (along the sun too), so small moves leave it as it is
// (0.75 m for the 3D view's map).
inline constexpr float kShadowSnapTexels = 32.0f;
glm::mat4 sunLightMatrix(glm::vec3 towardSun, glm::vec3 focus, float radius, int size);

// The six planes of what a view-projection shows (a camera's or the sun's), to skip what lies
// wholly outside it.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // Whether a sphere may show: false only when it lies wholly outside one of the planes.
    bool mayShow(glm::vec3 centre, float radius) const;

private:
    std::array<glm::vec4, 6> planes_;  // xyz inward unit normal, w offset
};

}  // namespace ls
