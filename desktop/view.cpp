#include "desktop/view.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace ls {

glm::mat4 CameraView::viewMatrix() const {
    glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    glm::mat4 v(1.0f);
    // Rows (right, up, -forward); glm is column-major, so v[column][row].
    for (int i = 0; i < 3; ++i) {
        v[i][0] = right[i];
        v[i][1] = up[i];
        v[i][2] = -forward[i];
    }
    v[3][0] = -glm::dot(right, position);
    v[3][1] = -glm::dot(up, position);
    v[3][2] = glm::dot(forward, position);
    return v;
}

glm::mat4 CameraView::projectionMatrix(float aspect) const {
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
}

std::optional<glm::vec2> projectToScreen(const glm::mat4& viewProjection, glm::vec2 size,
                                         glm::vec3 world) {
    glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    if (clip.w <= 1e-5f) return std::nullopt;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return (ndc * 0.5f + 0.5f) * size;
}

glm::mat4 sunLightMatrix(glm::vec3 towardSun, glm::vec3 focus, float radius, int size) {
    const glm::vec3 dir = glm::normalize(towardSun);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // A view that looks from the sun at the world origin; the focus is then moved in it.
    const glm::mat4 view = glm::lookAt(dir, glm::vec3(0.0f), up);
    // The square moves in steps of whole texels, and coarse ones, so a camera that sways or
    // drifts a little leaves the matrix as it was and the still shadows need not be drawn again.
    const float step = 2.0f * radius / static_cast<float>(size) * kShadowSnapTexels;
    glm::vec3 centre = glm::vec3(view * glm::vec4(focus, 1.0f));
    centre = glm::floor(centre / step) * step;
    const float depth = radius * 3.0f;  // tall things behind the square still cast into it
    const glm::mat4 projection =
        glm::ortho(centre.x - radius, centre.x + radius, centre.y - radius, centre.y + radius,
                   -centre.z - depth, -centre.z + depth);
    return projection * view;
}

Frustum::Frustum(const glm::mat4& m) {
    // Each plane is the fourth row of the matrix plus or minus one of the others (clip space
    // -w <= x, y, z <= w); glm indexes m[column][row].
    const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                              {m[0][1], m[1][1], m[2][1], m[3][1]},
                              {m[0][2], m[1][2], m[2][2], m[3][2]},
                              {m[0][3], m[1][3], m[2][3], m[3][3]}};
    for (int i = 0; i < 3; ++i) {
        planes_[2 * i] = row[3] + row[i];
        planes_[2 * i + 1] = row[3] - row[i];
    }
    for (glm::vec4& p : planes_) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
}

bool Frustum::mayShow(glm::vec3 centre, float radius) const {
    return std::all_of(planes_.begin(), planes_.end(), [&](const glm::vec4& p) {
        return glm::dot(glm::vec3(p), centre) + p.w >= -radius;
    });
}

}  // namespace ls
