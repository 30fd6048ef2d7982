#pragma once
// The scene's rendering settings: one global sky material that survives scene loads (a scene
// that names a sky sets it when it goes live; components may set it at any time, the last one
// wins) and float properties of the shared material assets. Adding a MediaSystem to a new World
// clears the sky.

#include <string_view>

#include "platform/data/assets.h"

namespace ls {

class RenderSettings {
public:
    static const AssetRef<Material>& skybox();
    static void setSkybox(AssetRef<Material> material);
};

// A material's float property, or `fallback` when it has none.
float materialFloat(const Material& material, std::string_view property, float fallback = 0.0f);
// Sets (or adds) the property. Materials are shared assets: everything drawn with it changes.
void setMaterialFloat(Material& material, std::string_view property, float value);

}  // namespace ls
