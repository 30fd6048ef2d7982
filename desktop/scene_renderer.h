#pragma once
// The 3D pass: the sun's shadow map, the sky as a gradient with the sun in it, every opaque mesh
// instanced (one draw call per shape), the glow rings, see-through meshes from far to near, and
// the particles. Light is the sun (with filtered shadows) plus a hemisphere of sky above and
// ground below; distance fogs everything towards the sky's horizon colour. Each pass draws only
// what it can see, curved shapes at the detail their size needs (draw_list.h); the shadow map is
// drawn again only when the sun or something casting a shadow has moved. Needs a current GL 3.3
// context for its whole life.

#include <glm/glm.hpp>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "desktop/billboard_renderer.h"
#include "desktop/draw_list.h"
#include "desktop/gl.h"
#include "desktop/mesh_item.h"
#include "desktop/meshes.h"
#include "desktop/moving_shadows.h"
#include "desktop/pass_counts.h"
#include "desktop/shadow_map.h"
#include "desktop/still_casters.h"
#include "desktop/view.h"
#include "platform/data/assets.h"

namespace ls {

inline constexpr int kPatternCount = static_cast<int>(MaterialPattern::Water) + 1;

struct SkyLook {
    glm::vec4 top{0.38f, 0.58f, 0.92f, 1.0f};
    glm::vec4 horizon{0.64f, 0.76f, 0.95f, 1.0f};  // between them, where the ground meets the sky
    glm::vec4 bottom{0.90f, 0.93f, 0.97f, 1.0f};
    float rotation = 0.0f;      // degrees about Y: where the sun stands
    float exposure = 1.0f;      // scales the sun and the ambient light (night skies are dim)
    float fogDensity = 0.012f;  // per unit of distance
};

struct SceneExtras {
    std::span<const Billboard> particles;
    std::span<const Billboard> rings;  // BillboardLook::GroundRing, added as light
    float time = 0.0f;                 // seconds, for moving water and pulsing rings
};

// The direction towards the sun of a sky turned by `rotationDegrees` (unit length).
glm::vec3 sunDirection(float rotationDegrees);

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();

    // Clears the viewport and draws. Without a camera only the sky's bottom colour fills it.
    // Its shadows are the oldest ones drawn ahead, if any wait, else drawn now.
    void draw(glm::ivec2 viewport, const CameraView* camera, const SkyLook& sky,
              std::span<const MeshItem> meshes, const SceneExtras& extras = {});
    // Draws the shadows of a view before the view before it is drawn: the software rasteriser
    // draws them while that frame is finished, where draw() would wait for its own. Views are
    // then drawn in the order their shadows were; at most two wait.
    void drawShadowsAhead(const CameraView* camera, const SkyLook& sky,
                          std::span<const MeshItem> meshes);

    // GL draw calls the last draw() made, shadow pass included.
    int drawCalls() const { return drawCalls_; }
    // What each pass of the last draw() submitted of the meshes.
    const FrameGeometry& geometry() const { return geometry_; }
    // Times the shadow map has been drawn (the moving casters over a copy of the still ones'
    // map counts), and times the still casters' own map has been.
    int shadowPasses() const { return shadowPasses_; }
    int stillShadowPasses() const { return stillShadowPasses_; }
    void setShadows(bool on) { shadows_ = on; }

private:
    // What the shadow map was last drawn from: the sun's matrix and each caster.
    struct ShadowSource {
        glm::mat4 light{1.0f};
        std::vector<MeshKey> meshes;
        std::vector<glm::mat4> models;
        bool operator==(const ShadowSource&) const = default;
    };

    // The shadows a view is lit with: the sun's matrix, the map and what drawing it took.
    struct Shadows {
        glm::mat4 light{1.0f};
        const ShadowMap* sampled = nullptr;
        PassCounts counts;
    };
    static constexpr int kMovingMaps = 3;

    Shadows drawShadows(const CameraView* camera, const SkyLook& sky,
                        std::span<const MeshItem> meshes);
    bool sampledAhead(const ShadowMap& map) const;
    const gl::Mesh& meshFor(const MeshKey& key, const MeshItem& item);
    void drawShadowMap(std::span<const MeshItem> meshes, const glm::mat4& lightMatrix);
    void drawCasters(std::span<const MeshItem* const> items, std::span<const DrawBatch> batches);
    void drawBatch(RenderPass pass, const DrawBatch& batch, const gl::Mesh& mesh,
                   const gl::StreamBuffer& buffer, std::size_t instanceBytes, int instanceVec4s,
                   bool mirroredView);

    std::array<std::unique_ptr<gl::Program>, kPatternCount> lit_;  // by MaterialPattern
    gl::Program depth_;
    gl::Program sky_;
    gl::EmptyVertexArray fullScreen_;
    // Built-in shapes by shape and detail.
    std::array<std::array<std::unique_ptr<gl::Mesh>, kMeshDetailCount>, kBuiltInShapeCount> meshes_;
    struct ModelMesh {
        std::shared_ptr<const Model> keep;  // so the part's address is not reused
        std::unique_ptr<gl::Mesh> mesh;
    };
    std::map<const ModelPart*, ModelMesh> modelMeshes_;
    gl::StreamBuffer instances_;
    gl::StreamBuffer casterInstances_;
    gl::StreamBuffer occluderInstances_;
    // The still casters' depth, drawn only when the sun or one of them moves, and the map the lit
    // pass samples: a copy of it with the moving casters on top (or the still map itself when
    // nothing moves). The copies take turns, so that drawing one never waits for a frame before
    // (one drawn ahead, one being finished) to finish reading another.
    ShadowMap stillShadowMap_;
    std::array<ShadowMap, kMovingMaps> movingShadowMaps_;
    const ShadowMap* sampledShadowMap_ = &stillShadowMap_;
    StillCasters stillCasters_;
    std::array<MovingShadows, kMovingMaps> movingShadows_;  // where each copy needs restoring
    std::deque<Shadows> ahead_;                             // drawn ahead, oldest first
    std::optional<ShadowSource> shadowDrawn_;
    std::optional<ShadowSource> stillDrawn_;
    int shadowPasses_ = 0;
    int stillShadowPasses_ = 0;
    BillboardRenderer billboards_;
    bool shadows_ = true;
    int drawCalls_ = 0;
    FrameGeometry geometry_{};
};

}  // namespace ls
