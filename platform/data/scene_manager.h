#pragma once
// Scene loading. A scene name opens `scenes/NAME.json` under the content root (or the file a
// scenario mapped the name to). A load is built offline — every object and component created,
// every field and event-list call resolved — and only then swapped in at the start of a frame,
// where the old scene is torn down and the new one's components are created before any starts.
//
// An asynchronous load takes frames and reports progress, so a loading screen can poll it once
// per frame: 0 when asked, 0.5 after the frame that reads and parses the file, 0.9 after the
// frame that builds the scene, done in the frame that swaps it in. A name with no scene file, or
// a file with an error, is logged (error) and the current scene stays; the operation is done
// and failed.

#include <nlohmann/json.hpp>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event_list.h"
#include "platform/core/scene.h"
#include "platform/core/system.h"
#include "platform/core/world.h"
#include "platform/data/assets.h"
#include "platform/data/registry.h"
#include "platform/data/result.h"
#include "platform/data/source.h"

namespace ls {

class SceneLoader;
struct SceneBuild;

class LoadOperation {
public:
    const std::string& sceneName() const { return name_; }
    float progress() const { return progress_; }  // 0..1
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }  // why it failed

private:
    friend class SceneManager;
    enum class Stage { Queued, Parsed, Built, Finished };

    std::string name_;
    std::filesystem::path file_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
    Stage stage_ = Stage::Queued;
    std::shared_ptr<SceneBuild> build_;
};

// What a loaded scene brought besides its objects.
struct LoadedSceneInfo {
    std::string name;                        // the name it was loaded under
    std::filesystem::path file;              // the scene file
    AssetRef<Material> sky;                  // its `sky`, null when it names none
    std::shared_ptr<const AssetSet> assets;  // its own `assets` section
};

// What a live reload did. Each changed file is judged on its own: one with problems is not
// applied (the running scene or the catalog goes on as it was) and its problems are listed.
struct ReloadReport {
    std::vector<std::filesystem::path> changed;  // the files it was given
    bool assetsReloaded = false;
    bool sceneRebuilt = false;
    std::vector<std::string> errors;  // each naming the file and line
    // What `lifesim check` says of the scene files changed and, when assets or prefabs changed,
    // of the active scene's file, built as they would load now (the active one only when it
    // was applied): logged as warnings, and the game goes on.
    std::vector<std::string> checks;

    bool ok() const { return errors.empty(); }
};

class SceneManager : public System {
public:
    // `contentRoot` holds scenes/ and assets/. The catalog is not read until loadCatalog().
    SceneManager(World& world, Registry& registry, std::filesystem::path contentRoot);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    World& world() const { return *world_; }
    Registry& registry() const { return *registry_; }
    AssetLibrary& assets() { return assets_; }
    const AssetLibrary& assets() const { return assets_; }
    const std::filesystem::path& contentRoot() const { return root_; }

    // Reads assets/*.json as the catalog. Returns every problem (also logged as errors).
    std::vector<DataError> loadCatalog();

    // Scenario overrides: loading `name` opens `file` instead.
    void mapScene(std::string name, std::filesystem::path file);
    // The file a name opens: mapped, else scenes/NAME.json when it exists; empty when none.
    std::filesystem::path sceneFile(std::string_view name) const;

    std::shared_ptr<LoadOperation> loadSceneAsync(std::string name);
    // Loads at once (between frames, never from inside a hook): a scene name, else a path to a
    // scene file. The first error stops it; the error is logged and returned, the scene stays.
    Status loadSceneNow(std::string_view nameOrFile);

    // Live reload, between frames (never from inside a hook): applies content files that changed
    // on disk. A changed asset file reads the catalog again (its users see the new assets); a
    // change to the active scene's file or to a prefab (a file in a folder under scenes/)
    // rebuilds the active scene from its file, the objects kept across loads staying. Problems
    // are logged as errors and returned; a scene load already under way reads the new file
    // itself, so nothing is rebuilt then. The content checks run over what changed (`checks`).
    ReloadReport reload(std::vector<std::filesystem::path> changed);

    // The problems `lifesim check` finds in those scene files, each built as it would load now
    // beside the running game (references to objects kept across loads resolve as they would);
    // a catalog timeline's objects are not looked for, as they may be in any scene.
    std::vector<DataError> checkSceneFiles(const std::vector<std::filesystem::path>& files) const;

    // Why the last scene load asked for failed ("scene \"X\" not loaded: FILE:LINE: ..."); empty
    // when it succeeded. The game goes on in the scene it had, so whoever shows the game says it.
    const std::string& loadFailure() const { return loadFailure_; }
    // How many scene loads asked for have failed so far (a watcher sees each, the same twice too).
    std::size_t failedLoads() const { return failedLoads_; }
    // Whether a scene load asked for is still under way (its loading screen is up).
    bool loading() const { return !queue_.empty(); }
    const std::string& activeSceneName() const { return loaded_.name; }
    const LoadedSceneInfo& activeSceneInfo() const { return loaded_; }
    // The active scene's sky material as it was at load (RenderSettings starts from it).
    AssetRef<Material> skyAtLoad() const { return loaded_.sky; }

    // Binds one event-list call ({ "target", "call", "arg" }) against the active scene, as
    // timeline signals do when played: relative paths start at `context` (absolute ones need
    // none). `where` ("assets/x.json:12") prefixes the error.
    Result<EventCallback> bindCall(const nlohmann::json& call, GameObject* context,
                                   std::string_view where) const;

    // Instantiates a prefab file (relative to scenes/) under `parent`, or as a root of `scene`.
    // Works in a live scene too: the copy's hooks run once it is complete and bound. A copy
    // that fails to bind is destroyed in a live scene and left inactive in one being built.
    Result<GameObject*> instantiatePrefab(std::string_view prefab, Scene& scene,
                                          GameObject* parent = nullptr);

    // System: advances the front load by one stage per frame; swaps a built scene in.
    void beginFrame(World& world) override;

private:
    friend class SceneLoader;

    void finish(LoadOperation& op, bool failed, std::string error);
    void makeLive(SceneBuild& build);
    void checkChanged(ReloadReport& report, bool activeFailed) const;

    World* world_;
    Registry* registry_;
    std::filesystem::path root_;
    AssetLibrary assets_;
    std::map<std::string, std::filesystem::path, std::less<>> mapped_;
    std::deque<std::shared_ptr<LoadOperation>> queue_;
    LoadedSceneInfo loaded_;
    std::string loadFailure_;
    std::size_t failedLoads_ = 0;
    std::unique_ptr<SceneLoader> loader_;
};

// `lifesim check`: every scene file under DIR/scenes (prefabs/ included as they are used) and
// every asset file under DIR/assets, with every problem found. References to objects of other
// scenes by absolute path are accepted (they may be kept across loads). A key given twice in one
// object is a problem here (loading keeps the last one).
struct CheckReport {
    std::vector<DataError> errors;
    int sceneFiles = 0;
    int assetFiles = 0;
    std::size_t objects = 0;
    std::size_t components = 0;
};
// `inspect`, when given, sees each scene that was built, by its file's name in messages.
using SceneInspector = std::function<void(const std::string& file, const Scene& scene)>;
CheckReport checkContent(Registry& registry, const std::filesystem::path& contentDir,
                         const SceneInspector& inspect = {});

}  // namespace ls
