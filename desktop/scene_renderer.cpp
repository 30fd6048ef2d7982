#include "desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/shaders.h"

namespace ls {

namespace {

constexpr int kShadowMapSize = 1024;
constexpr float kShadowRadius = 24.0f;  // world units around the focus the map covers
constexpr int kShadowUnit = 1;          // texture unit of the shadow map

// What the lit shader reads per instance (locations 2..9).
struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emission;  // w: the pattern's number
    glm::vec4 patternColor;
    glm::vec4 params;  // x: pattern scale
};
constexpr int kInstanceVec4s = sizeof(Instance) / sizeof(glm::vec4);

Instance instanceOf(const MeshItem& m) {
    return {m.model, m.color, glm::vec4(m.emission, static_cast<float>(m.pattern)), m.patternColor,
            glm::vec4(std::max(m.patternScale, 0.001f), 0, 0, 0)};
}

MeshData meshDataOf(const ModelPart& part) {
    MeshData data;
    data.vertices.reserve(part.positions.size());
    for (std::size_t i = 0; i < part.positions.size(); ++i)
        data.vertices.push_back({part.positions[i], part.normals[i]});
    data.indices = part.indices;
    return data;
}

}  // namespace

glm::vec3 sunDirection(float rotationDegrees) {
    const float elevation = glm::radians(50.0f);
    // A sky at rotation 0 has its sun behind a camera that looks down +Z and to its left, so what
    // such a camera faces is lit and shadows fall forwards and to the right, where they are seen;
    // the sky turns it around.
    float azimuth = glm::radians(rotationDegrees + 235.0f);
    return glm::normalize(glm::vec3(std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                                    std::cos(azimuth) * std::cos(elevation)));
}

SceneRenderer::SceneRenderer()
    : depth_(shaders::kDepthVertex, shaders::kDepthFragment),
      sky_(shaders::kSkyVertex, shaders::kSkyFragment),
      shadowMap_(kShadowMapSize) {
    for (int i = 0; i < kPrimitiveCount; ++i) {
        meshes_[i] = std::make_unique<gl::Mesh>(buildMesh(static_cast<Primitive>(i)));
    }
    for (int i = 0; i < kPatternCount; ++i) {
        lit_[i] =
            std::make_unique<gl::Program>(shaders::kLitVertex, shaders::litFragment(i).c_str());
    }
}

SceneRenderer::~SceneRenderer() = default;

const gl::Mesh& SceneRenderer::meshFor(const MeshItem& item) {
    if (item.modelFile == nullptr || item.part < 0 ||
        item.part >= static_cast<int>(item.modelFile->parts.size()))
        return *meshes_[static_cast<int>(item.shape)];
    const ModelPart* part = &item.modelFile->parts[static_cast<std::size_t>(item.part)];
    auto it = modelMeshes_.find(part);
    if (it == modelMeshes_.end()) {
        it = modelMeshes_
                 .emplace(part,
                          ModelMesh{item.modelFile, std::make_unique<gl::Mesh>(meshDataOf(*part))})
                 .first;
    }
    return *it->second.mesh;
}

void SceneRenderer::draw(glm::ivec2 viewport, const CameraView* camera, const SkyLook& sky,
                         std::span<const MeshItem> meshes, const SceneExtras& extras) {
    drawCalls_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(sky.bottom.r, sky.bottom.g, sky.bottom.b, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera == nullptr || viewport.x <= 0 || viewport.y <= 0) return;

    const glm::mat4 viewProjection = camera->viewProjection(glm::vec2(viewport));
    const glm::vec3 sun = sunDirection(sky.rotation);
    const glm::vec3 forward = camera->rotation * glm::vec3(0, 0, 1);
    const glm::vec3 sunColor = glm::vec3(1.0f, 0.96f, 0.88f) * 0.78f * sky.exposure;

    // Opaque meshes grouped by what they are drawn with (casters first within each mesh), then
    // the see-through ones from far to near, all in one instance buffer.
    struct Entry {
        int pattern;
        const gl::Mesh* mesh;
        bool caster;
        const MeshItem* item;
    };
    std::vector<Entry> opaque;
    std::vector<const MeshItem*> blended;
    for (const MeshItem& m : meshes) {
        if (m.color.a <= 0.0f) continue;
        if (m.color.a < 1.0f) {
            blended.push_back(&m);
        } else {
            opaque.push_back({static_cast<int>(m.pattern), &meshFor(m), m.castShadows, &m});
        }
    }
    auto distance = [&](const MeshItem* m) {
        return glm::length(glm::vec3(m->model[3]) - camera->position);
    };
    // Near to far within a run, so the depth test spares the shading of what is hidden.
    std::sort(opaque.begin(), opaque.end(), [&](const Entry& a, const Entry& b) {
        if (a.pattern != b.pattern) return a.pattern < b.pattern;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.caster != b.caster) return a.caster;
        return distance(a.item) < distance(b.item);
    });
    std::sort(blended.begin(), blended.end(),
              [&](const MeshItem* a, const MeshItem* b) { return distance(a) > distance(b); });
    std::vector<Instance> data;
    data.reserve(opaque.size() + blended.size());
    for (const Entry& e : opaque) data.push_back(instanceOf(*e.item));
    for (const MeshItem* m : blended) data.push_back(instanceOf(*m));
    if (!data.empty()) instances_.upload(data.data(), data.size() * sizeof(Instance));

    // Runs of the same pattern and mesh: [begin, end) in `opaque`, `casters` of them casting.
    struct Run {
        int pattern;
        const gl::Mesh* mesh;
        std::size_t begin, end, casters;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < opaque.size();) {
        std::size_t j = i, casters = 0;
        while (j < opaque.size() && opaque[j].mesh == opaque[i].mesh &&
               opaque[j].pattern == opaque[i].pattern) {
            casters += opaque[j].caster ? 1 : 0;
            ++j;
        }
        runs.push_back({opaque[i].pattern, opaque[i].mesh, i, j, casters});
        i = j;
    }
    auto drawRun = [&](const gl::Mesh& mesh, std::size_t first, std::size_t count) {
        mesh.drawInstanced(instances_, first * sizeof(Instance), kInstanceVec4s, sizeof(Instance),
                           static_cast<int>(count));
        ++drawCalls_;
    };

    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    // The shadow map over the ground ahead of the camera.
    const glm::vec3 focus = camera->position + forward * (kShadowRadius * 0.55f);
    const glm::mat4 lightMatrix = sunLightMatrix(sun, focus, kShadowRadius, shadowMap_.size());
    if (shadows_) {
        shadowMap_.beginDepthPass();
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        depth_.use();
        depth_.set("uLightMatrix", lightMatrix);
        for (const Run& r : runs)
            if (r.casters > 0) drawRun(*r.mesh, r.begin, r.casters);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, viewport.x, viewport.y);
    }

    glEnable(GL_DEPTH_TEST);
    shadowMap_.bindForSampling(kShadowUnit);
    const glm::vec3 ground = glm::mix(glm::vec3(sky.bottom), glm::vec3(0.55f, 0.5f, 0.42f), 0.5f);
    auto useLit = [&](int pattern) {
        const gl::Program& lit = *lit_[static_cast<std::size_t>(pattern)];
        lit.use();
        lit.set("uViewProjection", viewProjection);
        lit.set("uSun", sun);
        lit.set("uSunColor", sunColor);
        lit.set("uEye", camera->position);
        lit.set("uSkyTop", sky.top);
        lit.set("uSkyHorizon", sky.horizon);
        lit.set("uSkyBottom", sky.bottom);
        lit.set("uGround", ground);
        lit.set("uAmbient", 0.55f * sky.exposure);
        lit.set("uFogDensity", sky.fogDensity);
        lit.set("uTime", extras.time);
        lit.set("uLightMatrix", lightMatrix);
        lit.set("uShadowTexel", 2.0f * kShadowRadius / static_cast<float>(shadowMap_.size()));
        glUniform1i(lit.uniform("uShadows"), shadows_ ? 1 : 0);
        glUniform1i(lit.uniform("uShadowMap"), kShadowUnit);
    };
    int current = -1;
    for (const Run& r : runs) {
        if (r.pattern != current) useLit(current = r.pattern);
        drawRun(*r.mesh, r.begin, r.end - r.begin);
    }

    // The sky where nothing was drawn: it lies at the far plane, behind everything.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    sky_.use();
    sky_.set("uInverseViewProjection", glm::inverse(viewProjection));
    sky_.set("uEye", camera->position);
    sky_.set("uSun", sun);
    sky_.set("uSunColor", glm::vec3(1.0f, 0.97f, 0.85f));
    sky_.set("uSkyTop", sky.top);
    sky_.set("uSkyHorizon", sky.horizon);
    sky_.set("uSkyBottom", sky.bottom);
    fullScreen_.bind();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);

    const glm::vec3 right = camera->rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = camera->rotation * glm::vec3(0, 1, 0);
    drawCalls_ += billboards_.draw(extras.rings, viewProjection, right, up, extras.time, true);

    if (!blended.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (std::size_t i = 0; i < blended.size(); ++i) {
            const int pattern = static_cast<int>(blended[i]->pattern);
            if (pattern != current) useLit(current = pattern);
            drawRun(meshFor(*blended[i]), opaque.size() + i, 1);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    drawCalls_ += billboards_.draw(extras.particles, viewProjection, right, up, extras.time, false);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace ls
