#include "desktop/scene_renderer.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ls {

namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uSun;
uniform vec3 uEye;
uniform vec4 uSkyTop;
uniform vec4 uSkyBottom;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    if (dot(n, toEye) < 0.0) n = -n;  // the back of a plane is lit like its front
    float diffuse = max(dot(n, uSun), 0.0);
    vec3 ambient = mix(uSkyBottom.rgb, uSkyTop.rgb, n.y * 0.5 + 0.5) * 0.3 + 0.22;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.12;
    vec3 lit = uColor.rgb * (ambient + vec3(0.8) * diffuse) + rim;
    fragColor = vec4(lit, uColor.a);
}
)";

// One triangle that covers the screen; the fragment finds its view ray from the inverse matrix.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uSun;
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;
uniform vec4 uSkyBottom;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 sky = dir.y > 0.0 ? mix(uSkyHorizon.rgb, uSkyTop.rgb, smoothstep(0.0, 0.6, dir.y))
                           : mix(uSkyHorizon.rgb, uSkyBottom.rgb, smoothstep(0.0, 0.25, -dir.y));
    float toward = max(dot(dir, uSun), 0.0);
    vec3 sunColor = mix(uSkyTop.rgb, vec3(1.0, 0.97, 0.85), 0.8);
    sky += sunColor * (pow(toward, 48.0) * 0.55 + smoothstep(0.9985, 0.9992, toward) * 0.8);
    fragColor = vec4(sky, 1.0);
}
)";

}  // namespace

glm::vec3 sunDirection(float rotationDegrees) {
    const float elevation = glm::radians(50.0f);
    // A sky at rotation 0 has its sun behind a camera that looks down +Z, a little to its left,
    // so what such a camera faces is lit; the sky turns it around.
    float azimuth = glm::radians(rotationDegrees + 200.0f);
    return glm::normalize(glm::vec3(std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                                    std::cos(azimuth) * std::cos(elevation)));
}

SceneRenderer::SceneRenderer() : lit_(kLitVertex, kLitFragment), sky_(kSkyVertex, kSkyFragment) {
    for (int i = 0; i < kPrimitiveCount; ++i) {
        meshes_[i] = std::make_unique<gl::Mesh>(buildMesh(static_cast<Primitive>(i)));
    }
}

void SceneRenderer::draw(glm::ivec2 viewport, const CameraView* camera, const SkyLook& sky,
                         std::span<const MeshItem> meshes) {
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(sky.bottom.r, sky.bottom.g, sky.bottom.b, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera == nullptr || viewport.x <= 0 || viewport.y <= 0) return;

    const glm::mat4 viewProjection = camera->viewProjection(glm::vec2(viewport));
    const glm::vec3 sun = sunDirection(sky.rotation);

    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    sky_.use();
    sky_.set("uInverseViewProjection", glm::inverse(viewProjection));
    sky_.set("uEye", camera->position);
    sky_.set("uSun", sun);
    sky_.set("uSkyTop", sky.top);
    sky_.set("uSkyHorizon", sky.horizon);
    sky_.set("uSkyBottom", sky.bottom);
    fullScreen_.bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    lit_.use();
    lit_.set("uViewProjection", viewProjection);
    lit_.set("uSun", sun);
    lit_.set("uEye", camera->position);
    lit_.set("uSkyTop", sky.top);
    lit_.set("uSkyBottom", sky.bottom);
    auto drawOne = [&](const MeshItem& m) {
        lit_.set("uModel", m.model);
        lit_.set("uNormalMatrix", glm::mat3(glm::inverseTranspose(m.model)));
        lit_.set("uColor", m.color);
        meshes_[static_cast<int>(m.shape)]->draw();
    };

    // Opaque first; then the see-through ones from far to near over them.
    std::vector<const MeshItem*> blended;
    for (const MeshItem& m : meshes) {
        if (m.color.a <= 0.0f) continue;
        if (m.color.a < 1.0f) {
            blended.push_back(&m);
        } else {
            drawOne(m);
        }
    }
    if (!blended.empty()) {
        auto distance = [&](const MeshItem* m) {
            return glm::length(glm::vec3(m->model[3]) - camera->position);
        };
        std::sort(blended.begin(), blended.end(),
                  [&](const MeshItem* a, const MeshItem* b) { return distance(a) > distance(b); });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const MeshItem* m : blended) drawOne(*m);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace ls
