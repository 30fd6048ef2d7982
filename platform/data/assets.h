#pragma once
// Asset data: audio clips, sprites, materials, animator controllers, timelines and particle
// effects, read from the catalog (assets/*.json) and from a scene's own `assets` section, which
// shadows the catalog while that scene is active; models are read from their files when a scene
// first names them. Assets are plain shared structs; a null AssetRef means none.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/model.h"
#include "platform/data/animation_assets.h"
#include "platform/data/source.h"

namespace ls {

class Registry;

template <class T>
using AssetRef = std::shared_ptr<T>;  // null = none

struct AudioClip {
    std::string name;
    float length = 0;
    std::string notes;
    std::string file;
};

// How the interface draws a sprite: a plain rectangle; a rounded panel with a soft shadow; a
// raised rounded button (its lip and highlight follow the button's state); the same round; or
// only its icon.
enum class SpriteStyle { Flat, Panel, Button, Round, Icon };

// The icons the game draws itself, by the names sprites give them.
inline constexpr const char* kIconNames[] = {
    "sound-on", "sound-off", "pause", "play", "skip",       "home",        "restart",
    "next",     "coin",      "star",  "lock", "arrow-left", "arrow-right", "hand",
};

struct Sprite {
    std::string name;
    glm::vec4 color{1, 1, 1, 1};
    std::string image;
    SpriteStyle style = SpriteStyle::Flat;
    std::string icon;  // one of kIconNames, drawn over the face; empty: none
    glm::vec4 iconColor{1, 1, 1, 1};
};

// Procedural surface patterns, drawn in the object's own units (a scaled box keeps square tiles).
enum class MaterialPattern { None, Checker, Stripes, Planks, Tiles, Noise, Water };
// "none", "checker", "stripes", "planks", "tiles", "noise", "water"; nothing for other names.
std::optional<MaterialPattern> materialPatternNamed(std::string_view name);

struct Material {
    std::string name;
    // The surface it gives a MeshRenderer: `color` multiplies the renderer's colour (alpha below
    // 1 blends), `emission` is light of its own, and the pattern lays `patternColor` (the colour
    // a little darker when unset) over it every `patternScale` units.
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    MaterialPattern pattern = MaterialPattern::None;
    std::optional<glm::vec4> patternColor;
    float patternScale = 1.0f;
    // Named properties (a sky's "top", "horizon", "bottom" colours; "_Rotation").
    std::map<std::string, glm::vec4, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;  // mutable at run time (sky rotation)
};

enum class AnimatorParamKind { Bool, Trigger, Int, Float };

struct AnimatorParam {
    std::string name;
    AnimatorParamKind kind = AnimatorParamKind::Bool;
    float defaultValue = 0;  // bool: 0 or 1
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParam> parameters;
    int layers = 1;
    // The state machines, one per layer; empty for a controller of parameters only.
    std::vector<AnimatorLayerDef> layerDefs;
    bool hasStates() const { return !layerDefs.empty(); }
};

// Where a timeline track was written, for `lifesim check` (its objects are found only as it plays).
struct TrackPlace {
    std::string file;
    int line = 0;
    std::string pointer;
};

struct TimelineActivation {
    std::string object;
    double from = 0, to = 0;
    TrackPlace place;
};

struct TimelineSignal {
    double time = 0;
    nlohmann::json calls;  // the raw event-list array, bound when played (SceneManager::bindCall)
    std::string where;     // "file:line" of the signal, for messages
    std::string pointer;   // JSON pointer of `calls` in that file
    TrackPlace place;
};

struct TimelineMove {
    std::string object;
    double from = 0, to = 0;
    glm::vec3 start{0}, end{0};
    TrackPlace place;
};

// Turns its object through keys of local rotation (read as [time, x, y, z] in degrees).
struct TimelineRotation {
    std::string object;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<ClipKey<glm::quat>> keys;  // times rising
    TrackPlace place;
};

// One moment of a camera track: where the camera is, what it looks at (an object, followed as
// it moves, or a point) and, when given, its field of view.
struct TimelineCameraKey {
    float time = 0;
    glm::vec3 position{0};
    std::string lookAtObject;  // empty: looks at lookAtPoint
    glm::vec3 lookAtPoint{0};
    std::optional<float> fieldOfView;
    TrackPlace lookAtPlace;
};

struct TimelineCamera {
    std::string object;  // has a Camera
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<TimelineCameraKey> keys;  // times rising
    TrackPlace place;
};

// One moment of an animator track: sets a parameter (no value: fires a trigger) or plays a state.
struct TimelineAnimatorKey {
    enum class Action { Set, Play };
    float time = 0;
    Action action = Action::Set;
    std::string name;  // the parameter or the state
    // What a Set gives: none for a trigger, a bool, or a number (int or float parameters).
    enum class Value { None, Bool, Number };
    Value valueKind = Value::None;
    float value = 0;
    int layer = 0;  // of a Play
    TrackPlace place;  // of the key's name
};

struct TimelineAnimator {
    std::string object;  // has an Animator
    std::vector<TimelineAnimatorKey> keys;  // times never falling
    TrackPlace place;
};

struct TimelineAsset {
    std::string name;
    double duration = 0;
    std::vector<TimelineActivation> activation;
    std::vector<TimelineSignal> signals;
    std::vector<TimelineMove> moves;
    std::vector<TimelineRotation> rotations;
    std::vector<TimelineCamera> cameras;
    std::vector<TimelineAnimator> animators;
};

enum class ParticleShape { Soft, Disc, Square };

// How a ParticleSystem's particles are born, move and look. Each is born at the emitter, sent up
// the emitter's +Y within `spread` degrees at about `speed`, pulled down by `gravity` (units/s²;
// negative rises), and lives `lifetime` seconds, growing from size[0] to size[1] (world units)
// and going through `colors` (evenly spaced over its life). With a `palette`, each particle is
// also tinted by one of its colours (confetti).
struct ParticleEffect {
    std::string name;
    float rate = 10.0f;  // per second while playing
    int burst = 0;       // born at once when it starts
    float lifetime = 1.4f;
    float speed = 2.0f;
    float spread = 25.0f;
    float gravity = 1.1f;
    glm::vec2 size{0.2f, 0.2f};
    std::vector<glm::vec4> colors{{1, 1, 1, 1}, {1, 1, 1, 0}};
    std::vector<glm::vec4> palette;
    ParticleShape shape = ParticleShape::Soft;
};

enum class AssetKind { Audio, Sprite, Material, Animator, Timeline, Particles, Clip };
// "audio clip", "sprite", "material", "animator controller", "timeline", "particle effect",
// "animation clip".
const char* assetKindName(AssetKind kind);

template <class T>
constexpr AssetKind assetKindOf();
template <>
constexpr AssetKind assetKindOf<AudioClip>() {
    return AssetKind::Audio;
}
template <>
constexpr AssetKind assetKindOf<Sprite>() {
    return AssetKind::Sprite;
}
template <>
constexpr AssetKind assetKindOf<Material>() {
    return AssetKind::Material;
}
template <>
constexpr AssetKind assetKindOf<AnimatorController>() {
    return AssetKind::Animator;
}
template <>
constexpr AssetKind assetKindOf<TimelineAsset>() {
    return AssetKind::Timeline;
}
template <>
constexpr AssetKind assetKindOf<ParticleEffect>() {
    return AssetKind::Particles;
}
template <>
constexpr AssetKind assetKindOf<AnimationClip>() {
    return AssetKind::Clip;
}

// One set of named assets of every kind: the catalog, or a scene's own section.
class AssetSet {
public:
    std::map<std::string, AssetRef<AudioClip>, std::less<>> audio;
    std::map<std::string, AssetRef<Sprite>, std::less<>> sprites;
    std::map<std::string, AssetRef<Material>, std::less<>> materials;
    std::map<std::string, AssetRef<AnimatorController>, std::less<>> animators;
    std::map<std::string, AssetRef<TimelineAsset>, std::less<>> timelines;
    std::map<std::string, AssetRef<ParticleEffect>, std::less<>> particles;
    std::map<std::string, AssetRef<AnimationClip>, std::less<>> clips;

    // The asset of that kind and name, or null.
    std::shared_ptr<void> find(AssetKind kind, std::string_view name) const;
    bool empty() const;
    std::size_t size() const;

    // Reads an object of asset sections ("audio", "sprites", "materials", "animators",
    // "timelines", "particles", "clips") found at `pointer` in `file` into this set. Every problem
    // goes to `errors`, naming file, line and pointer; a name already in this set is an error too.
    // With a
    // registry, timeline signal calls are checked against the known types and operations.
    void read(const SourceFile& file, std::string_view pointer, const nlohmann::json& sections,
              ErrorSink& errors, const Registry* registry = nullptr);
};

// The catalog plus the active scene's own assets shadowing it.
class AssetLibrary {
public:
    AssetRef<AudioClip> audio(std::string_view name) const;  // null when unknown
    AssetRef<Sprite> sprite(std::string_view name) const;
    AssetRef<Material> material(std::string_view name) const;
    AssetRef<AnimatorController> animator(std::string_view name) const;
    AssetRef<TimelineAsset> timeline(std::string_view name) const;
    AssetRef<ParticleEffect> particles(std::string_view name) const;
    // A model file (relative to the content root), read the first time it is asked for and kept;
    // the reason when it cannot be read.
    Result<std::shared_ptr<const Model>> model(const std::string& file) const;
    AssetRef<AnimationClip> clip(std::string_view name) const;
    template <class T>
    AssetRef<T> get(std::string_view name) const {
        return std::static_pointer_cast<T>(find(assetKindOf<T>(), name));
    }

    // The active scene's asset first, then the catalog's; null when neither has it.
    std::shared_ptr<void> find(AssetKind kind, std::string_view name) const;
    // The same with another scene's assets in front (a scene being built), or the catalog alone.
    std::shared_ptr<void> findWith(const AssetSet* sceneAssets, AssetKind kind,
                                   std::string_view name) const;

    // Reads every assets/*.json under `dir` (in name order) as the catalog, replacing the old
    // one. `shownDir` prefixes file names in errors ("assets"). Returns every problem; what was
    // valid is kept. The folder above `dir` is the content root that model files are found in.
    std::vector<DataError> loadCatalog(const std::filesystem::path& dir,
                                       const std::string& shownDir = "assets",
                                       const Registry* registry = nullptr);
    // Reads the catalog again for a live reload. Only a catalog without problems is applied;
    // then every asset still named keeps its object and takes the new content in place, so
    // whatever holds it sees the change. With problems nothing changes and they are returned.
    std::vector<DataError> reloadCatalog(const std::filesystem::path& dir,
                                         const std::string& shownDir = "assets",
                                         const Registry* registry = nullptr);
    AssetSet& catalog() { return catalog_; }
    const AssetSet& catalog() const { return catalog_; }
    std::size_t catalogFileCount() const { return files_.size(); }

    // The active scene's own assets (null: none). The scene manager sets this at each swap.
    void setSceneAssets(std::shared_ptr<const AssetSet> assets) { scene_ = std::move(assets); }
    // Where model files are found (loadCatalog sets it too).
    void setContentRoot(std::filesystem::path root) {
        root_ = std::move(root);
        models_.clear();
    }
    const AssetSet* sceneAssets() const { return scene_.get(); }

private:
    AssetSet catalog_;
    std::shared_ptr<const AssetSet> scene_;
    std::filesystem::path root_;
    mutable std::map<std::string, Result<std::shared_ptr<const Model>>, std::less<>> models_;
    std::vector<std::unique_ptr<SourceFile>> files_;  // kept: errors found later name lines in them
};

}  // namespace ls
