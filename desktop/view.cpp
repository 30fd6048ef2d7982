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
    const float texel = 2.0f * radius / static_cast<float>(size);
    glm::vec3 centre = glm::vec3(view * glm::vec4(focus, 1.0f));
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    const float depth = radius * 3.0f;  // tall things behind the square still cast into it
    const glm::mat4 projection =
        glm::ortho(centre.x - radius, centre.x + radius, centre.y - radius, centre.y + radius,
                   -centre.z - depth, -centre.z + depth);
    return projection * view;
}

}  // namespace ls
