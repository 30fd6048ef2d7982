#pragma once
// What the 3D view shows, read from the World each frame: the active camera, the sky material,
// every MeshRenderer and SpriteRenderer (a sprite is a thin coloured card in its object's XY
// plane), playing particle effects, and the true boolean parameters of each Animator as a label
// above its character. The labels and particles are painted in 2D over the 3D pass.

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

struct WorldParticles {
    glm::vec3 origin;
    double time = 0.0;       // seconds it has played
    std::uint32_t seed = 0;  // per effect, so two effects do not move alike
};

struct SceneView {
    std::optional<CameraView> camera;
    SkyLook sky;
    std::vector<MeshItem> meshes;
    std::vector<WorldLabel> labels;
    std::vector<WorldParticles> particles;
};

// The look of a sky material: its "top" and "bottom" colours, "horizon" (halfway between them
// when it has none) and "_Rotation" (degrees).
SkyLook skyLookOf(const Material& material);

void gatherScene(const World& world, SceneView& out);

// Labels and particles as paint commands for a screen of `screen` pixels.
void paintWorldOverlay(const SceneView& view, glm::vec2 screen, PaintList& out);

}  // namespace ls
