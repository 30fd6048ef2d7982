#pragma once
// Inside the scene manager: turning a scene file into a scene, offline, in stages.
//   parse        the text, into JSON (with comments)
//   compile      JSON into templates: object entries with their classes and fields looked up,
//                prefabs expanded (cached: a prefab file is read and compiled once)
//   instantiate  templates into objects and components of a scene that is not live yet
//   bind         every field value and event-list call, now that every object exists
// Every problem is a DataError naming file, line and JSON pointer; the sink decides whether the
// first one stops the work (loading) or all are collected (check).

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/data/assets.h"
#include "platform/data/call_effects.h"
#include "platform/data/registry.h"
#include "platform/data/result.h"
#include "platform/data/source.h"

namespace ls {

struct ComponentTemplate {
    const ClassInfo* cls = nullptr;
    const SourceFile* file = nullptr;
    std::string pointer;  // of the component entry
    std::vector<std::pair<const FieldInfo*, const nlohmann::json*>> fields;
};

struct NodeTemplate {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    glm::vec3 position{0}, rotation{0}, scale{1};
    const NodeTemplate* base = nullptr;  // the prefab's root: its contents come first
    std::vector<ComponentTemplate> components;
    std::vector<NodeTemplate> children;
    const SourceFile* file = nullptr;
    std::string pointer;
    // With prefabs expanded: objects in this subtree (capped just past the limit) and the levels
    // of objects it spans (1 for an object without children).
    std::size_t objects = 1;
    int height = 1;
    int chain = 0;  // prefab files in the longest chain used in this subtree
};

struct PrefabEntry {
    std::unique_ptr<SourceFile> file;
    NodeTemplate root;
    std::vector<DataError> errors;
    bool reported = false;   // its errors went to a collecting sink already
    bool compiling = false;  // for cycles
    int chain = 1;           // prefab files in its longest chain, itself included
};

// Finds objects by path for one component being bound. Absolute paths look in `scene`, then
// in the world's kept objects, then (checks) in `elsewhere`.
struct PathScope {
    const Scene* scene = nullptr;
    const World* world = nullptr;
    std::vector<const Scene*> elsewhere;

    // The object at `path` seen from `self`; null with `error` when there is none.
    GameObject* resolve(std::string_view path, GameObject* self, std::string& error) const;
};

struct SceneBuild {
    std::string name;            // the name it loads under
    std::filesystem::path path;  // the scene file
    std::unique_ptr<SourceFile> file;
    std::unique_ptr<Scene> scene;
    AssetRef<Material> sky;
    std::shared_ptr<AssetSet> assets = std::make_shared<AssetSet>();
    std::vector<NodeTemplate> roots;
    struct Pending {
        Component* component;
        const ComponentTemplate* tpl;
    };
    std::vector<Pending> pending;
    std::size_t objects = 0;
    // Checks: the calls bound whose operations declare effects (call_effects.h).
    bool keepCalls = false;
    std::vector<CheckedCall> calls;
};

class SceneLoader {
public:
    SceneLoader(World& world, const Registry& registry, const AssetLibrary& assets,
                std::filesystem::path contentRoot);

    // How a file is named in messages: relative to the content root when inside it.
    std::string displayName(const std::filesystem::path& path) const;

    bool parse(SceneBuild& b, ErrorSink& errors) const;
    bool compile(SceneBuild& b, ErrorSink& errors);
    bool instantiate(SceneBuild& b, ErrorSink& errors) const;
    bool bind(SceneBuild& b, ErrorSink& errors, std::vector<const Scene*> elsewhere = {}) const;
    // All four.
    bool build(SceneBuild& b, ErrorSink& errors);

    // One call of an event list, bound with paths found through `scope` from `self`. Errors go
    // to `errors` at `pointer` (+ "/target", "/call", "/arg") in `file`. With `checked`, a call
    // whose operation declares effects is kept there too.
    bool bindCall(const nlohmann::json& call, const PathScope& scope, GameObject* self,
                  const CallContext& ctx, const SourceFile* file, const std::string& pointer,
                  ErrorSink& errors, EventList& into,
                  std::vector<CheckedCall>* checked = nullptr) const;
    // The same where no file is at hand: the error is "where: pointer: message".
    Result<EventCallback> bindCall(const nlohmann::json& call, const PathScope& scope,
                                   GameObject* self, const CallContext& ctx,
                                   std::string_view where) const;

    // A prefab by its path relative to scenes/ (or to `fromDir` first), compiled once.
    PrefabEntry* prefab(std::string_view relative, const std::filesystem::path& fromDir,
                        std::string& error);
    // Makes a copy of a compiled prefab under `parent` or as a root of `scene`, binds it and
    // then sets it active as the prefab says (which runs its hooks in a live scene).
    Result<GameObject*> instantiatePrefab(const PrefabEntry& prefab, Scene& scene,
                                          GameObject* parent);

    // Forgets every compiled prefab, so the next use reads its file again (live reload). The old
    // entries are kept: objects made from them may still name their files in messages.
    void forgetPrefabs();

    // Compiles every prefab under scenes/ not compiled yet (checks of unused prefabs).
    void compileAllPrefabs(ErrorSink& errors);

    const Registry& registry() const { return *registry_; }
    const std::filesystem::path& contentRoot() const { return root_; }

private:
    // `depth` is the level of the object, counted from the root of the scene being built.
    bool compileNode(const nlohmann::json& j, const SourceFile& file, const std::string& pointer,
                     const std::filesystem::path& fromDir, int depth, NodeTemplate& out,
                     ErrorSink& errors);
    bool usePrefab(const nlohmann::json& path, const SourceFile& file, const std::string& pointer,
                   const std::filesystem::path& fromDir, int depth, NodeTemplate& out,
                   ErrorSink& errors);
    // The objects of `parts` added up; an error at `pointer` when that passes the limit for
    // the first time here (a part already past it was reported where it passed).
    bool countObjects(std::size_t& total, const std::vector<NodeTemplate>& parts,
                      const SourceFile& file, const std::string& pointer, ErrorSink& errors) const;
    bool compileComponent(const nlohmann::json& j, const SourceFile& file,
                          const std::string& pointer, ComponentTemplate& out, ErrorSink& errors);
    void fill(GameObject& obj, const NodeTemplate& node, std::vector<SceneBuild::Pending>& pending,
              ErrorSink& errors, std::size_t& objects) const;
    static void applyProps(GameObject& obj, const NodeTemplate& node);
    bool bindPending(const std::vector<SceneBuild::Pending>& pending, const PathScope& scope,
                     const CallContext& ctx, ErrorSink& errors,
                     std::vector<CheckedCall>* checked = nullptr) const;
    void keepFieldValue(const SceneBuild::Pending& p, const FieldInfo& field,
                        const CallContext& ctx, std::vector<CheckedCall>& checked) const;
    PrefabEntry* loadPrefab(const std::filesystem::path& path, ErrorSink* outer);

    World* world_;
    const Registry* registry_;
    const AssetLibrary* assets_;
    std::filesystem::path root_;
    std::map<std::string, std::unique_ptr<PrefabEntry>> prefabs_;
    // Prefab names already found, by the folder they were named from and the name: finding one
    // takes a dozen file-system calls (links resolved, inside the content folder), and a scene
    // names the same few prefabs hundreds of times. Only found files are kept.
    std::map<std::pair<std::filesystem::path, std::string>, PrefabEntry*, std::less<>> found_;
    int prefabsOpen_ = 0;  // prefab files being compiled, one inside another
    std::vector<std::unique_ptr<PrefabEntry>> forgotten_;
};

}  // namespace ls
