#pragma once
// The 3D pass: the sky as a gradient with a sun, then every mesh as its lit primitive in its
// colour. Light comes from that sun plus an ambient term taken from the sky's colours, so a
// scene's sky tints what stands in it. Needs a current GL 3.3 context for its whole life.

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <span>

#include "desktop/gl.h"
#include "desktop/meshes.h"
#include "desktop/view.h"

namespace ls {

struct SkyLook {
    glm::vec4 top{0.38f, 0.58f, 0.92f, 1.0f};
    glm::vec4 horizon{0.64f, 0.76f, 0.95f, 1.0f};  // between them, where the ground meets the sky
    glm::vec4 bottom{0.90f, 0.93f, 0.97f, 1.0f};
    float rotation = 0.0f;  // degrees about Y: where the sun stands
};

struct MeshItem {
    Primitive shape = Primitive::Box;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};  // alpha below 1 blends
};

// The direction towards the sun of a sky turned by `rotationDegrees` (unit length).
glm::vec3 sunDirection(float rotationDegrees);

class SceneRenderer {
public:
    SceneRenderer();

    // Clears the viewport and draws. Without a camera only the sky's bottom colour fills it.
    void draw(glm::ivec2 viewport, const CameraView* camera, const SkyLook& sky,
              std::span<const MeshItem> meshes);

private:
    gl::Program lit_;
    gl::Program sky_;
    gl::EmptyVertexArray fullScreen_;
    std::array<std::unique_ptr<gl::Mesh>, kPrimitiveCount> meshes_;
};

}  // namespace ls
