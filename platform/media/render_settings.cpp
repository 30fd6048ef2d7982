/*
 * Holds the one global sky material and reads or writes float properties in a material's map.
 */
#include "platform/media/render_settings.h"

#include <string>

namespace ls {
namespace {
// Shared by all Worlds in the process; the reference skybox() returns shows later changes too.
AssetRef<Material> sky;
}

const AssetRef<Material>& RenderSettings::skybox() {
    return sky;
}

void RenderSettings::setSkybox(AssetRef<Material> material) {
    sky = std::move(material);
}

float materialFloat(const Material& material, std::string_view property, float fallback) {
    auto it = material.floats.find(property);
    return it != material.floats.end() ? it->second : fallback;
}

void setMaterialFloat(Material& material, std::string_view property, float value) {
    auto it = material.floats.find(property);
    if (it != material.floats.end()) {
        it->second = value;
    } else {
        // The name is copied into a string only when the property is new.
        material.floats.emplace(std::string(property), value);
    }
}

}  // namespace ls
