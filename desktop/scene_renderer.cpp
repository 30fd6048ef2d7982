#include "desktop/scene_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/shaders.h"

namespace ls {

namespace {

// Fine enough (2.3 cm a texel) for two filtered lookups a pixel to draw shadows smooth.
constexpr int kShadowMapSize = 2048;
constexpr float kShadowRadius = 24.0f;    // world units around the focus the map covers
constexpr int kShadowUnit = 1;            // texture unit of the shadow map
constexpr float kOccluderPixels = 24.0f;  // the least radius of a mesh in the camera's depth pass
// A turning sky moves the shadows in steps this big: under a texel for anything up to a tall
// tree's height, so the map is drawn again now and then instead of every frame.
constexpr float kShadowSunStepDegrees = 0.25f;

// What the lit shader reads per instance (locations 2..14): what is the same for every vertex of
// an instance is worked out here once, not for each vertex.
struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emission;  // w: the pattern's number
    glm::vec4 patternColor;
    glm::vec4 params;  // x: pattern scale; y, z, w: the model's scale along its axes
    // The normals' transform (the inverse transpose of the model's 3 × 3), its columns padded.
    glm::mat3x4 normalMatrix;
    glm::vec4 shadedColor;  // the colours as seen where only the light from all round falls
    glm::vec4 shadedPatternColor;
};
constexpr int kInstanceVec4s = sizeof(Instance) / sizeof(glm::vec4);
// The depth passes read the model matrix alone (locations 2..5).
constexpr int kCasterVec4s = sizeof(glm::mat4) / sizeof(glm::vec4);

// What only the light from all round reaches is seen a little more saturated, so the shaded side
// of a coloured thing keeps its colour (skin in shade reads as skin, not grey).
glm::vec4 shadedColorOf(glm::vec4 c) {
    const float luma = glm::dot(glm::vec3(c), glm::vec3(0.3f, 0.59f, 0.11f));
    return {glm::clamp(glm::mix(glm::vec3(luma), glm::vec3(c), 1.3f), 0.0f, 1.0f), c.a};
}

Instance instanceOf(const MeshItem& m) {
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(m.model)));
    const glm::vec3 scale{glm::length(glm::vec3(m.model[0])), glm::length(glm::vec3(m.model[1])),
                          glm::length(glm::vec3(m.model[2]))};
    return {
        m.model,
        m.color,
        glm::vec4(m.emission, static_cast<float>(m.pattern)),
        m.patternColor,
        glm::vec4(std::max(m.patternScale, 0.001f), scale),
        glm::mat3x4(glm::vec4(normals[0], 0), glm::vec4(normals[1], 0), glm::vec4(normals[2], 0)),
        shadedColorOf(m.color),
        shadedColorOf(m.patternColor)};
}

// Culls the faces turned away from the viewer, unless the batch draws both sides. The camera's
// view is a mirror of GL's (view.h), so its front faces wind clockwise; the sun's is not.
void setFacing(Facing facing, bool mirroredView) {
    if (facing == Facing::BothSides) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    const bool clockwise = (facing == Facing::FrontMirrored) != mirroredView;
    glFrontFace(clockwise ? GL_CW : GL_CCW);
}

MeshData meshDataOf(const ModelPart& part) {
    MeshData data;
    data.vertices.reserve(part.positions.size());
    for (std::size_t i = 0; i < part.positions.size(); ++i)
        data.vertices.push_back({part.positions[i], part.normals[i]});
    data.indices = part.indices;
    return data;
}

// Which of `meshes` (with `models`) are new beside the `was` ones, when all of those are among
// them in the same order; empty when some are gone.
std::vector<bool> addedTo(std::span<const MeshKey> wasMeshes, std::span<const glm::mat4> wasModels,
                          std::span<const MeshKey> meshes, std::span<const glm::mat4> models) {
    std::vector<bool> added(meshes.size(), true);
    std::size_t matched = 0;
    for (std::size_t i = 0; i < meshes.size() && matched < wasMeshes.size(); ++i) {
        if (meshes[i] == wasMeshes[matched] && models[i] == wasModels[matched]) {
            added[i] = false;
            ++matched;
        }
    }
    if (matched < wasMeshes.size()) added.clear();
    return added;
}

// The parts of `batches` whose items are `picked`.
std::vector<DrawBatch> runsOf(std::span<const DrawBatch> batches, const std::vector<bool>& picked) {
    std::vector<DrawBatch> runs;
    for (const DrawBatch& b : batches) {
        for (std::size_t i = b.first; i < b.first + b.count; ++i) {
            if (!picked[i]) continue;
            if (runs.empty() || runs.back().first + runs.back().count != i ||
                runs.back().mesh != b.mesh || runs.back().facing != b.facing) {
                runs.push_back({b.pattern, b.facing, b.mesh, i, 0});
            }
            ++runs.back().count;
        }
    }
    return runs;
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
      stillShadowMap_(kShadowMapSize),
      movingShadowMaps_{ShadowMap(kShadowMapSize), ShadowMap(kShadowMapSize),
                        ShadowMap(kShadowMapSize)},
      movingShadows_{MovingShadows(kShadowMapSize), MovingShadows(kShadowMapSize),
                     MovingShadows(kShadowMapSize)} {
    for (int i = 0; i < kBuiltInShapeCount; ++i) {
        for (int d = 0; d < kMeshDetailCount; ++d) {
            meshes_[i][d] = std::make_unique<gl::Mesh>(
                buildMesh(static_cast<MeshShape>(i), static_cast<MeshDetail>(d)));
        }
    }
    for (int i = 0; i < kPatternCount; ++i) {
        lit_[i] =
            std::make_unique<gl::Program>(shaders::kLitVertex, shaders::litFragment(i).c_str());
    }
}

SceneRenderer::~SceneRenderer() = default;

const gl::Mesh& SceneRenderer::meshFor(const MeshKey& key, const MeshItem& item) {
    if (key.part == nullptr)
        return *meshes_[static_cast<int>(key.shape)][static_cast<int>(key.detail)];
    auto it = modelMeshes_.find(key.part);
    if (it == modelMeshes_.end()) {
        it = modelMeshes_
                 .emplace(key.part, ModelMesh{item.modelFile,
                                              std::make_unique<gl::Mesh>(meshDataOf(*key.part))})
                 .first;
    }
    return *it->second.mesh;
}

void SceneRenderer::drawBatch(RenderPass pass, const DrawBatch& batch, const gl::Mesh& mesh,
                              const gl::StreamBuffer& buffer, std::size_t instanceBytes,
                              int instanceVec4s, bool mirroredView) {
    setFacing(batch.facing, mirroredView);
    mesh.drawInstanced(buffer, batch.first * instanceBytes, instanceVec4s, instanceBytes,
                       static_cast<int>(batch.count));
    ++drawCalls_;
    PassCounts& counts = geometry_[static_cast<std::size_t>(pass)];
    ++counts.drawCalls;
    const auto copies = static_cast<std::int64_t>(batch.count);
    counts.vertices += copies * mesh.vertexCount();
    counts.triangles += copies * mesh.triangleCount();
}

void SceneRenderer::drawShadowMap(std::span<const MeshItem> meshes, const glm::mat4& lightMatrix) {
    PassView sun;
    sun.viewProjection = lightMatrix;
    sun.perspective = false;
    sun.pixelsPerUnit = static_cast<float>(kShadowMapSize) / (2.0f * kShadowRadius);
    sun.maxGap = 3.0f;  // texels: 7 cm
    sun.depthOnly = true;
    sun.castersOnly = true;
    const DrawList casters = buildDrawList(meshes, sun);

    ShadowSource source{lightMatrix, {}, {}};
    source.meshes.reserve(casters.items.size());
    source.models.reserve(casters.items.size());
    for (const DrawBatch& b : casters.batches) {
        for (std::size_t i = b.first; i < b.first + b.count; ++i) {
            source.meshes.push_back(b.mesh);
            source.models.push_back(casters.items[i]->model);
        }
    }
    if (shadowDrawn_ == source) return;  // nothing moved: the map still holds these shadows

    // The still casters first, then the moving ones, each batch split in two, in one buffer.
    const std::vector<bool> still = stillCasters_.update(source.meshes, source.models);
    const auto stillCount = static_cast<std::size_t>(std::count(still.begin(), still.end(), true));
    std::vector<const MeshItem*> items(casters.items.size());
    std::vector<glm::mat4> models(casters.items.size());
    std::vector<DrawBatch> stillBatches, movingBatches;
    std::vector<glm::vec4> stillBounds, movingBounds;
    ShadowSource stillSource{lightMatrix, {}, {}};
    std::size_t next[2] = {stillCount, 0};  // where the next moving [0] and still [1] one goes
    for (const DrawBatch& b : casters.batches) {
        for (std::size_t i = b.first; i < b.first + b.count; ++i) {
            auto& runs = still[i] ? stillBatches : movingBatches;
            std::size_t& at = next[still[i] ? 1 : 0];
            if (runs.empty() || runs.back().mesh != b.mesh || runs.back().facing != b.facing ||
                runs.back().first + runs.back().count != at) {
                runs.push_back({b.pattern, b.facing, b.mesh, at, 0});
            }
            ++runs.back().count;
            items[at] = casters.items[i];
            models[at] = source.models[i];
            ++at;
            if (still[i]) {
                stillSource.meshes.push_back(source.meshes[i]);
                stillSource.models.push_back(source.models[i]);
                stillBounds.push_back(casters.bounds[i]);
            } else {
                movingBounds.push_back(casters.bounds[i]);
            }
        }
    }
    if (!models.empty()) casterInstances_.upload(models.data(), models.size() * sizeof(glm::mat4));

    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_.use();
    depth_.set("uViewProjection", lightMatrix);
    // Where a caster's bounding circle falls in the map, in texels.
    auto inMap = [&](const glm::vec4& b) {
        const glm::vec2 clip(lightMatrix * glm::vec4(glm::vec3(b), 1.0f));
        return std::pair{(clip * 0.5f + 0.5f) * static_cast<float>(kShadowMapSize),
                         b.w * sun.pixelsPerUnit};
    };
    const bool stillChanged = stillDrawn_ != stillSource;
    if (stillChanged && sampledAhead(stillShadowMap_)) {
        // A view drawn ahead has yet to be lit from the still map as it is: this frame's shadows
        // go whole into a copy's map, and the still map is drawn again in a later frame.
        const int turn = shadowPasses_ % kMovingMaps;
        const ShadowMap& map = movingShadowMaps_[turn];
        map.beginDepthPass();
        drawCasters(items, stillBatches);
        drawCasters(items, movingBatches);
        movingShadows_[turn].stillMapChanged();  // it holds no part of the still map to keep
        sampledShadowMap_ = &map;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        shadowDrawn_ = std::move(source);
        ++shadowPasses_;
        return;
    }
    if (stillChanged) {
        // Casters that came to rest while none of the others moved or went are drawn over the
        // map: depth keeps the nearest whatever the order, so that gives the map drawn afresh.
        std::vector<bool> added;
        if (stillDrawn_ && stillDrawn_->light == lightMatrix) {
            added = addedTo(stillDrawn_->meshes, stillDrawn_->models, stillSource.meshes,
                            stillSource.models);
        }
        if (added.empty()) {
            stillShadowMap_.beginDepthPass();
            drawCasters(items, stillBatches);
            for (MovingShadows& tiles : movingShadows_) tiles.stillMapChanged();
        } else {
            stillShadowMap_.beginDepthPassKeeping();
            drawCasters(items, runsOf(stillBatches, added));
            for (std::size_t i = 0; i < added.size(); ++i) {
                if (!added[i]) continue;
                const auto [centre, radius] = inMap(stillBounds[i]);
                for (MovingShadows& tiles : movingShadows_) tiles.stillMapChanged(centre, radius);
            }
        }
        stillDrawn_ = std::move(stillSource);
        ++stillShadowPasses_;
    }
    if (movingBatches.empty()) {
        sampledShadowMap_ = &stillShadowMap_;
    } else {
        // Not a map the frames before read: they may still be being drawn.
        const int turn = shadowPasses_ % kMovingMaps;
        const ShadowMap& map = movingShadowMaps_[turn];
        MovingShadows& tiles = movingShadows_[turn];
        for (const glm::vec4& b : movingBounds) {
            const auto [centre, radius] = inMap(b);
            tiles.add(centre, radius);
        }
        map.beginDepthPassOver(stillShadowMap_, tiles.takeRestore());
        drawCasters(items, movingBatches);
        sampledShadowMap_ = &map;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowDrawn_ = std::move(source);
    ++shadowPasses_;
}

void SceneRenderer::drawCasters(std::span<const MeshItem* const> items,
                                std::span<const DrawBatch> batches) {
    for (const DrawBatch& b : batches) {
        drawBatch(RenderPass::Shadow, b, meshFor(b.mesh, *items[b.first]), casterInstances_,
                  sizeof(glm::mat4), kCasterVec4s, false);
    }
}

bool SceneRenderer::sampledAhead(const ShadowMap& map) const {
    return std::any_of(ahead_.begin(), ahead_.end(),
                       [&](const Shadows& s) { return s.sampled == &map; });
}

SceneRenderer::Shadows SceneRenderer::drawShadows(const CameraView* camera, const SkyLook& sky,
                                                  std::span<const MeshItem> meshes) {
    Shadows drawn;
    if (camera == nullptr) return drawn;
    // The map covers the ground ahead of the camera.
    const glm::vec3 forward = camera->rotation * glm::vec3(0, 0, 1);
    const glm::vec3 focus = camera->position + forward * (kShadowRadius * 0.55f);
    const glm::vec3 shadowSun =
        sunDirection(std::round(sky.rotation / kShadowSunStepDegrees) * kShadowSunStepDegrees);
    drawn.light = sunLightMatrix(shadowSun, focus, kShadowRadius, kShadowMapSize);
    // What it draws is counted with the frame that is lit with it.
    const PassCounts frameCounts = geometry_[static_cast<std::size_t>(RenderPass::Shadow)];
    const int frameCalls = drawCalls_;
    geometry_[static_cast<std::size_t>(RenderPass::Shadow)] = {};
    if (shadows_) {
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        drawShadowMap(meshes, drawn.light);
    }
    drawn.sampled = sampledShadowMap_;
    drawn.counts = geometry_[static_cast<std::size_t>(RenderPass::Shadow)];
    geometry_[static_cast<std::size_t>(RenderPass::Shadow)] = frameCounts;
    drawCalls_ = frameCalls;
    return drawn;
}

void SceneRenderer::drawShadowsAhead(const CameraView* camera, const SkyLook& sky,
                                     std::span<const MeshItem> meshes) {
    if (ahead_.size() == 2) ahead_.pop_front();  // never drawn: its map may be taken again
    ahead_.push_back(drawShadows(camera, sky, meshes));
}

void SceneRenderer::draw(glm::ivec2 viewport, const CameraView* camera, const SkyLook& sky,
                         std::span<const MeshItem> meshes, const SceneExtras& extras) {
    drawCalls_ = 0;
    geometry_ = {};
    std::optional<Shadows> shadows;
    if (!ahead_.empty()) {
        shadows = ahead_.front();
        ahead_.pop_front();
    }
    glDisable(GL_SCISSOR_TEST);
    // The view is cleared once the shadow map is drawn: the software rasteriser runs the work
    // queued for a framebuffer, on all its threads, when another is bound, so a clear queued
    // before the shadow pass would be a run of its own.
    auto clearView = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, viewport.x, viewport.y);
        glClearColor(sky.bottom.r, sky.bottom.g, sky.bottom.b, 1.0f);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    if (camera == nullptr || viewport.x <= 0 || viewport.y <= 0) {
        clearView();
        return;
    }

    const glm::mat4 viewProjection = camera->viewProjection(glm::vec2(viewport));
    const glm::vec3 sun = sunDirection(sky.rotation);
    const glm::vec3 sunColor = glm::vec3(1.0f, 0.96f, 0.88f) * 0.78f * sky.exposure;

    // The camera's pass: the opaque meshes it sees, then the see-through ones from far to near,
    // all in one instance buffer.
    PassView eye;
    eye.viewProjection = viewProjection;
    eye.eye = camera->position;
    eye.pixelsPerUnit =
        static_cast<float>(viewport.y) * 0.5f /
        std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const DrawList opaque = buildDrawList(meshes, eye);
    std::vector<const MeshItem*> blended;
    for (const MeshItem& m : meshes) {
        if (m.color.a > 0.0f && m.color.a < 1.0f) blended.push_back(&m);
    }
    auto distance = [&](const MeshItem* m) {
        return glm::length(glm::vec3(m->model[3]) - camera->position);
    };
    std::sort(blended.begin(), blended.end(),
              [&](const MeshItem* a, const MeshItem* b) { return distance(a) > distance(b); });
    std::vector<Instance> data;
    data.reserve(opaque.items.size() + blended.size());
    for (const MeshItem* m : opaque.items) data.push_back(instanceOf(*m));
    for (const MeshItem* m : blended) data.push_back(instanceOf(*m));
    if (!data.empty()) instances_.upload(data.data(), data.size() * sizeof(Instance));

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    if (!shadows || shadows->sampled == nullptr) shadows = drawShadows(camera, sky, meshes);
    geometry_[static_cast<std::size_t>(RenderPass::Shadow)] = shadows->counts;
    drawCalls_ += shadows->counts.drawCalls;
    const glm::mat4& lightMatrix = shadows->light;
    clearView();

    shadows->sampled->bindForSampling(kShadowUnit);
    // Light from all round: mostly white, tinted a little by the sky above, and warm from the
    // ground below (earth, wood and grass between them).
    const float ambient = 0.55f * sky.exposure;
    const glm::vec3 skyLight = glm::mix(glm::vec3(1.0f), glm::vec3(sky.top), 0.3f) * ambient;
    const glm::vec3 ground = glm::mix(glm::vec3(sky.bottom), glm::vec3(0.66f, 0.52f, 0.36f), 0.6f);
    const glm::vec3 groundLight = glm::mix(glm::vec3(1.0f), ground, 0.6f) * 0.85f * ambient;
    auto useLit = [&](int pattern) {
        const gl::Program& lit = *lit_[static_cast<std::size_t>(pattern)];
        lit.use();
        lit.set("uViewProjection", viewProjection);
        lit.set("uSun", sun);
        lit.set("uSunColor", sunColor);
        lit.set("uEye", camera->position);
        lit.set("uSkyHorizon", sky.horizon);
        lit.set("uSkyLight", skyLight);
        lit.set("uGroundLight", groundLight);
        lit.set("uFogDensity", sky.fogDensity);
        lit.set("uTime", extras.time);
        lit.set("uLightMatrix", lightMatrix);
        lit.set("uShadowTexel", 2.0f * kShadowRadius / static_cast<float>(kShadowMapSize));
        lit.set("uShadowMapTexel", 1.0f / static_cast<float>(kShadowMapSize));
        glUniform1i(lit.uniform("uShadows"), shadows_ ? 1 : 0);
        glUniform1i(lit.uniform("uShadowMap"), kShadowUnit);
    };
    // Depth first, of the meshes big enough to hide much, then colour: the software rasteriser
    // spends most of a frame shading pixels, and this shades most of them once. Curved closed
    // shapes lay down the depth of their coarsest mesh shrunk to lie inside what the lit pass
    // draws (a tree's crown: 48 triangles instead of 500 or more); what they leave uncovered
    // is only shaded more than once, and they are pushed back a little so that no lit pixel of
    // their own can fail the test against them.
    PassView hiding = eye;
    hiding.depthOnly = true;
    hiding.minRadius = kOccluderPixels;
    hiding.innerProxies = true;
    const DrawList occluders = buildDrawList(meshes, hiding);
    auto isProxy = [](const MeshKey& mesh) {
        return mesh.part == nullptr && hasInnerProxy(mesh.shape);
    };
    std::vector<glm::mat4> models;
    models.reserve(occluders.items.size());
    const glm::mat4 shrink = glm::scale(glm::mat4(1.0f), glm::vec3(kInnerProxyScale));
    for (const DrawBatch& b : occluders.batches) {
        for (std::size_t i = b.first; i < b.first + b.count; ++i) {
            const glm::mat4& model = occluders.items[i]->model;
            models.push_back(isProxy(b.mesh) ? model * shrink : model);
        }
    }
    if (!models.empty())
        occluderInstances_.upload(models.data(), models.size() * sizeof(glm::mat4));
    depth_.use();
    depth_.set("uViewProjection", viewProjection);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glPolygonOffset(1.0f, 4.0f);
    for (const DrawBatch& b : occluders.batches) {
        if (isProxy(b.mesh)) glEnable(GL_POLYGON_OFFSET_FILL);
        drawBatch(RenderPass::Depth, b, meshFor(b.mesh, *occluders.items[b.first]),
                  occluderInstances_, sizeof(glm::mat4), kCasterVec4s, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);  // what the depth pass laid down is drawn at the very same depth
    int current = -1;
    for (const DrawBatch& b : opaque.batches) {
        if (b.pattern != current) useLit(current = b.pattern);
        drawBatch(RenderPass::Lit, b, meshFor(b.mesh, *opaque.items[b.first]), instances_,
                  sizeof(Instance), kInstanceVec4s, true);
    }
    glDisable(GL_CULL_FACE);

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
            const MeshItem& m = *blended[i];
            const int pattern = static_cast<int>(m.pattern);
            if (pattern != current) useLit(current = pattern);
            const DrawBatch one{pattern, facingOf(m), meshKeyOf(m, MeshDetail::Fine),
                                opaque.items.size() + i, 1};
            drawBatch(RenderPass::SeeThrough, one, meshFor(one.mesh, m), instances_,
                      sizeof(Instance), kInstanceVec4s, true);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    drawCalls_ += billboards_.draw(extras.particles, viewProjection, right, up, extras.time, false);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace ls
