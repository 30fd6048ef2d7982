#pragma once
// The 3D pass: the sun's shadow map, the sky as a gradient with the sun in it, every opaque mesh
// instanced (one draw call per shape), the glow rings, see-through meshes from far to near, and
// the particles. Light is the sun (with filtered shadows) plus a hemisphere of sky above and
// ground below; distance fogs everything towards the sky's horizon colour. Needs a current GL 3.3
// context for its whole life.

#include <glm/glm.hpp>

#include <array>
#include <map>
#include <memory>
#include <span>

#include "desktop/billboard_renderer.h"
#include "desktop/gl.h"
#include "desktop/meshes.h"
#include "desktop/shadow_map.h"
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

struct MeshItem {
    Primitive shape = Primitive::Box;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};  // alpha below 1 blends
    glm::vec3 emission{0.0f};
    MaterialPattern pattern = MaterialPattern::None;
    glm::vec4 patternColor{0.0f, 0.0f, 0.0f, 1.0f};
    float patternScale = 1.0f;
    bool castShadows = true;
    // A part of a model file instead of the shape (the model is kept while it is drawn).
    std::shared_ptr<const Model> modelFile;
    int part = -1;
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
    void draw(glm::ivec2 viewport, const CameraView* camera, const SkyLook& sky,
              std::span<const MeshItem> meshes, const SceneExtras& extras = {});

    // GL draw calls the last draw() made, shadow pass included.
    int drawCalls() const { return drawCalls_; }
    void setShadows(bool on) { shadows_ = on; }

private:
    const gl::Mesh& meshFor(const MeshItem& item);

    std::array<std::unique_ptr<gl::Program>, kPatternCount> lit_;  // by MaterialPattern
    gl::Program depth_;
    gl::Program sky_;
    gl::EmptyVertexArray fullScreen_;
    std::array<std::unique_ptr<gl::Mesh>, kPrimitiveCount> meshes_;
    struct ModelMesh {
        std::shared_ptr<const Model> keep;  // so the part's address is not reused
        std::unique_ptr<gl::Mesh> mesh;
    };
    std::map<const ModelPart*, ModelMesh> modelMeshes_;
    gl::StreamBuffer instances_;
    ShadowMap shadowMap_;
    BillboardRenderer billboards_;
    bool shadows_ = true;
    int drawCalls_ = 0;
};

}  // namespace ls
