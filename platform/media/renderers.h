#pragma once
// What the desktop draws in the 3D view: cameras, meshes (built-in shapes or model files, in a
// colour or a material) and sprites. Headless runs keep the state only.

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"
#include "platform/data/registry.h"
#include "platform/media/mesh_shape.h"

namespace ls {

class World;

class Camera : public Component {
public:
    LS_BINDABLE(Camera);
    // Looked for every frame: the World keeps the enabled ones at hand.
    static constexpr bool kListedByWorld = true;
    float fieldOfView = 60.0f;  // vertical, degrees
    float depth = 0.0f;         // the camera with the highest depth is the one shown

    // The enabled camera, active in hierarchy, with the highest depth (the first in hierarchy
    // pre-order among equals), or null.
    static Camera* active(const World& world);

    // Where a world point shows on a screen of `size` pixels through this camera, in pixels from
    // the bottom-left corner (outside 0..size when it is beside the view), as the 3D view draws
    // it; none when the point is not in front of the camera.
    std::optional<glm::vec2> screenPoint(glm::vec3 world, glm::vec2 size) const;
};

// What a MeshRenderer draws: a built-in shape by name, or a glTF file (.gltf / .glb) by its path
// in the content folder.
struct MeshSource {
    MeshShape shape = MeshShape::Box;
    std::shared_ptr<const Model> model;  // shape Model
    std::string name = "box";            // as the scene named it

    // The source a name gives, or why there is none (an unknown name, a file that cannot be
    // read). Model files come from `assets`.
    static Result<MeshSource> named(const std::string& name, const AssetLibrary* assets);
};

class MeshRenderer : public Component {
public:
    LS_BINDABLE(MeshRenderer);
    MeshSource mesh;
    glm::vec4 color{1.0f};        // multiplies the material's colour
    AssetRef<Material> material;  // none: plain `color`
    bool castShadows = true;
};

class SpriteRenderer : public Component {
public:
    LS_BINDABLE(SpriteRenderer);
    AssetRef<Sprite> sprite;
    glm::vec4 color{1.0f};  // tints the sprite's own colour
};

namespace detail {

// A mesh field is written as its name.
template <>
struct ValueTraits<MeshSource> : ScalarBase<MeshSource> {
    static TypeInfo type(const Registry&) { return {ValueKind::Text}; }
    static bool fromJson(const json& j, MeshSource& out, BindContext& c, std::string_view sub) {
        std::string name;
        if (!jsonText(j, name, c, sub)) return false;
        Result<MeshSource> source = MeshSource::named(name, c.calls().assets);
        if (!source) return c.error(sub, source.error());
        out = std::move(*source);
        return true;
    }
    static bool fromValue(const Value& v, MeshSource& out, const CallContext& c, std::string& e) {
        std::string name;
        if (!valueText(v, name, e)) return false;
        Result<MeshSource> source = MeshSource::named(name, c.assets);
        if (!source) {
            e = source.error();
            return false;
        }
        out = std::move(*source);
        return true;
    }
    static Value toValue(const MeshSource& x, const TypeInfo&) { return Value(x.name); }
};

}  // namespace detail

}  // namespace ls
