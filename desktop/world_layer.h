#pragma once
// What the 3D view shows, read from the World each frame: the active camera, the sky material,
// every MeshRenderer (its shape or model file, in its colour and material) and SpriteRenderer (a
// thin coloured card in its object's XY plane), the particles of playing effects, a glow ring
// under every armed trigger zone, and the true boolean parameters of each Animator as a label
// above its character, painted in 2D over the 3D pass.

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

#include "desktop/billboard.h"
#include "desktop/paint.h"
#include "desktop/scene_renderer.h"
#include "desktop/view.h"

namespace ls {

class World;
struct Material;

struct WorldLabel {
    glm::vec3 position;  // just above the top of the character's meshes
    std::string text;    // "Run · Writing"
};

struct SceneView {
    std::optional<CameraView> camera;
    SkyLook sky;
    std::vector<MeshItem> meshes;
    std::vector<Billboard> particles;  // far to near from the camera
    std::vector<Billboard> rings;
    std::vector<WorldLabel> labels;
    float time = 0.0f;  // game seconds

    SceneExtras extras() const { return {particles, rings, time}; }
};

// The look of a sky material: its "top" and "bottom" colours, "horizon" (halfway between them
// when it has none), "_Rotation" (degrees), "_Exposure" and "_FogDensity".
SkyLook skyLookOf(const Material& material);

// The colour, emission and pattern a material gives a mesh of colour `tint`.
void applyMaterial(const Material* material, glm::vec4 tint, MeshItem& item);

void gatherScene(const World& world, SceneView& out);

// Labels as paint commands for a screen of `screen` pixels.
void paintWorldOverlay(const SceneView& view, glm::vec2 screen, PaintList& out);

}  // namespace ls
