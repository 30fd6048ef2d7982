#pragma once
// One mesh the 3D view draws this frame: a built-in shape or a part of a model file, placed,
// coloured and patterned.

#include <glm/glm.hpp>

#include <memory>

#include "platform/data/assets.h"
#include "platform/data/model.h"
#include "platform/media/mesh_shape.h"

namespace ls {

struct MeshItem {
    MeshShape shape = MeshShape::Box;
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

    // The part of the model file it draws, or null for a built-in shape.
    const ModelPart* modelPart() const {
        if (modelFile == nullptr || part < 0 || part >= static_cast<int>(modelFile->parts.size()))
            return nullptr;
        return &modelFile->parts[static_cast<std::size_t>(part)];
    }
};

}  // namespace ls
