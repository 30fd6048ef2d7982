#pragma once
// Static models from glTF 2.0 files (.gltf with its buffers, or .glb): every triangle primitive of
// every node of the default scene, placed by the node hierarchy, with its material's base colour.
// Models are read once, by the asset library, and shared.

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/result.h"

namespace ls {

struct ModelPart {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;              // one per position, unit length
    std::vector<std::uint32_t> indices;          // triangles
    glm::vec4 baseColor{1.0f};                   // the primitive's material, white without one
    glm::mat4 transform{1.0f};                   // node to model space
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};  // of its positions, in node space
};

struct Model {
    std::string name;  // as the scene names it ("models/chair.glb")
    std::vector<ModelPart> parts;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};  // of every part, in model space
};

// Whether a mesh name is a model file name (ends in .gltf or .glb).
bool isModelFileName(std::string_view name);

// Reads `name`, a path relative to `contentRoot`. Files outside the content folder, buffers
// that point outside it, and files with no triangles are refused with the reason.
Result<std::shared_ptr<const Model>> readModel(const std::filesystem::path& contentRoot,
                                               const std::string& name);

}  // namespace ls
