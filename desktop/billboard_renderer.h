#pragma once
// Billboards drawn in one instanced call, blended over the scene, tested against its depth but
// not writing it.

#include <glm/glm.hpp>

#include <span>

#include "desktop/billboard.h"
#include "desktop/gl.h"

namespace ls {

class BillboardRenderer {
public:
    BillboardRenderer();
    ~BillboardRenderer();
    BillboardRenderer(const BillboardRenderer&) = delete;
    BillboardRenderer& operator=(const BillboardRenderer&) = delete;

    // `right` and `up` are the camera's world axes; `additive` adds light instead of covering.
    // Returns the number of draw calls made (0 or 1).
    int draw(std::span<const Billboard> items, const glm::mat4& viewProjection, glm::vec3 right,
             glm::vec3 up, float time, bool additive);

private:
    gl::Program program_;
    GLuint vao_ = 0;
    gl::StreamBuffer instances_;
};

}  // namespace ls
