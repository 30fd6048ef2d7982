#pragma once
// Asset data: audio clips, sprites, materials, animator controllers and timelines, read from the
// catalog (assets/*.json) and from a scene's own `assets` section, which shadows the catalog while
// that scene is active. Assets are plain shared structs; a null AssetRef means none.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

struct Material {
    std::string name;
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
};

struct TimelineActivation {
    std::string object;
    double from = 0, to = 0;
};

struct TimelineSignal {
    double time = 0;
    nlohmann::json calls;  // the raw event-list array, bound when played (SceneManager::bindCall)
    std::string where;     // "file:line" of the signal, for messages
    std::string pointer;   // JSON pointer of `calls` in that file
};

struct TimelineMove {
    std::string object;
    double from = 0, to = 0;
    glm::vec3 start{0}, end{0};
};

struct TimelineAsset {
    std::string name;
    double duration = 0;
    std::vector<TimelineActivation> activation;
    std::vector<TimelineSignal> signals;
    std::vector<TimelineMove> moves;
};

enum class AssetKind { Audio, Sprite, Material, Animator, Timeline };
// "audio clip", "sprite", "material", "animator controller", "timeline".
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

// One set of named assets of every kind: the catalog, or a scene's own section.
class AssetSet {
public:
    std::map<std::string, AssetRef<AudioClip>, std::less<>> audio;
    std::map<std::string, AssetRef<Sprite>, std::less<>> sprites;
    std::map<std::string, AssetRef<Material>, std::less<>> materials;
    std::map<std::string, AssetRef<AnimatorController>, std::less<>> animators;
    std::map<std::string, AssetRef<TimelineAsset>, std::less<>> timelines;

    // The asset of that kind and name, or null.
    std::shared_ptr<void> find(AssetKind kind, std::string_view name) const;
    bool empty() const;
    std::size_t size() const;

    // Reads an object of asset sections ("audio", "sprites", "materials", "animators",
    // "timelines") found at `pointer` in `file` into this set. Every problem goes to `errors`,
    // naming file, line and pointer; a name already in this set is an error too. With a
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
    // valid is kept.
    std::vector<DataError> loadCatalog(const std::filesystem::path& dir,
                                       const std::string& shownDir = "assets",
                                       const Registry* registry = nullptr);
    AssetSet& catalog() { return catalog_; }
    const AssetSet& catalog() const { return catalog_; }
    std::size_t catalogFileCount() const { return files_.size(); }

    // The active scene's own assets (null: none). The scene manager sets this at each swap.
    void setSceneAssets(std::shared_ptr<const AssetSet> assets) { scene_ = std::move(assets); }
    const AssetSet* sceneAssets() const { return scene_.get(); }

private:
    AssetSet catalog_;
    std::shared_ptr<const AssetSet> scene_;
    std::vector<std::unique_ptr<SourceFile>> files_;  // kept: errors found later name lines in them
};

}  // namespace ls
