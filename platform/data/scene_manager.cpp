/*
 * Loads scenes by name or file and keeps a record of the one that is live: its name, file, sky and
 * assets. Queued loads advance one stage per beginFrame, so the current scene keeps running until
 * the new one is fully bound; loadSceneNow runs the same stages in one call. Both routes record
 * the build through makeLive before the World receives the scene, and a failure leaves the live
 * scene and its record untouched. Live reload refreshes the asset catalog, rebuilds the active
 * scene if its file or a prefab changed, then checks the changed scenes.
 */
#include "platform/data/scene_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/data/scene_loader.h"

namespace ls {

// The World and the registry are held by pointer, so both must outlive the manager. The loader is
// given root_ after contentRoot was moved into it, so root_ has to be initialised first; that
// order follows the class declaration, not this list.
SceneManager::SceneManager(World& world, Registry& registry, std::filesystem::path contentRoot)
    : world_(&world),
      registry_(&registry),
      root_(std::move(contentRoot)),
      loader_(std::make_unique<SceneLoader>(world, registry, assets_, root_)) {
    assets_.setContentRoot(root_);
}

SceneManager::~SceneManager() {
    // Scenes built for loads still queued go now, while the World they belong to is whole.
    for (const auto& op : queue_) op->build_.reset();
}

std::vector<DataError> SceneManager::loadCatalog() {
    std::vector<DataError> errors = assets_.loadCatalog(root_ / "assets", "assets", registry_);
    for (const DataError& e : errors) log::error("{}", e.text());
    return errors;
}

// A mapping wins over a file of the same name under scenes/, and mapping a name again replaces its
// file.
void SceneManager::mapScene(std::string name, std::filesystem::path file) {
    mapped_[std::move(name)] = std::move(file);
}

// An empty path means no such scene. Mapped files are returned without a look at the disk, so a
// missing one first shows up when it is parsed.
std::filesystem::path SceneManager::sceneFile(std::string_view name) const {
    if (auto it = mapped_.find(name); it != mapped_.end()) return it->second;
    // A name is a single file name directly in scenes/: "cave" gives scenes/cave.json, while
    // "parts/cave" is refused.
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name == "." || name == "..")
        return {};
    std::filesystem::path file = root_ / "scenes" / (std::string(name) + ".json");
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

// Ends an operation either way and drops its build, so a scene that is to survive must be moved
// out first. loadFailure_ keeps the latest failure until a load succeeds.
void SceneManager::finish(LoadOperation& op, bool failed, std::string error) {
    op.done_ = true;
    op.failed_ = failed;
    op.stage_ = LoadOperation::Stage::Finished;
    op.build_.reset();
    if (failed) {
        op.error_ = std::move(error);
        loadFailure_ = fmt::format("scene \"{}\" not loaded: {}", op.name_, op.error_);
        ++failedLoads_;
        log::error("{}", loadFailure_);
    } else {
        op.progress_ = 1.0f;
        loadFailure_.clear();
    }
}

// The file is looked up now, so a later mapScene does not affect this load. When there is none,
// the operation comes back already failed and never enters the queue.
std::shared_ptr<LoadOperation> SceneManager::loadSceneAsync(std::string name) {
    auto op = std::make_shared<LoadOperation>();
    op->name_ = std::move(name);
    op->file_ = sceneFile(op->name_);
    if (op->file_.empty()) {
        finish(*op, true, fmt::format("no scene file scenes/{}.json", op->name_));
        return op;
    }
    queue_.push_back(op);
    return op;
}

// Only the front operation advances, one stage a call: a load takes three calls, with progress
// 0.5, 0.9 and 1. A return keeps or completes the operation; a break leads to the failure code
// below the switch.
void SceneManager::beginFrame(World&) {
    if (queue_.empty()) return;
    LoadOperation& op = *queue_.front();
    ErrorSink errors(true);
    switch (op.stage_) {
        case LoadOperation::Stage::Queued: {
            op.build_ = std::make_shared<SceneBuild>();
            op.build_->name = op.name_;
            op.build_->path = op.file_;
            if (!loader_->parse(*op.build_, errors)) break;
            op.stage_ = LoadOperation::Stage::Parsed;
            op.progress_ = 0.5f;
            return;
        }
        case LoadOperation::Stage::Parsed: {
            SceneBuild& b = *op.build_;
            if (!loader_->compile(b, errors) || !loader_->instantiate(b, errors) ||
                !loader_->bind(b, errors))
                break;
            op.stage_ = LoadOperation::Stage::Built;
            op.progress_ = 0.9f;
            return;
        }
        case LoadOperation::Stage::Built: {
            std::shared_ptr<SceneBuild> b = op.build_;
            makeLive(*b);
            // The World swaps it in right after the systems' beginFrame: step 1 of this frame.
            world_->swapSceneAtNextFrame(std::move(b->scene));
            // The queue may hold the last reference to op, so it is finished before it is popped.
            finish(op, false, {});
            queue_.pop_front();
            return;
        }
        case LoadOperation::Stage::Finished:
            queue_.pop_front();
            return;
    }
    // A stage failed: the current scene stays.
    finish(op, true,
           errors.empty() ? std::string("unknown error") : errors.errors().front().text());
    queue_.pop_front();
}

void SceneManager::makeLive(SceneBuild& build) {
    loaded_.name = build.name;
    loaded_.file = build.path;
    loaded_.sky = build.sky;
    loaded_.assets = build.assets;
    // A scene without assets of its own passes null, which also replaces the set of the scene
    // before it.
    assets_.setSceneAssets(build.assets->empty() ? nullptr : build.assets);
}

// Tries the argument as a scene name first, then as a path to a file.
Status SceneManager::loadSceneNow(std::string_view nameOrFile) {
    SceneBuild b;
    b.name = std::string(nameOrFile);
    b.path = sceneFile(nameOrFile);
    bool byPath = false;
    if (b.path.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(nameOrFile, ec)) {
            std::string why = fmt::format("scene \"{}\" not loaded: no scene file scenes/{}.json",
                                          nameOrFile, nameOrFile);
            log::error("{}", why);
            return Status::failure(why);
        }
        b.path = std::filesystem::path(nameOrFile);
        byPath = true;
    }
    ErrorSink errors(true);
    bool ok = loader_->parse(b, errors);
    if (ok && byPath) {
        // A file loads under the name it gives itself, else its file name.
        const auto& doc = b.file->doc();
        auto it = doc.is_object() ? doc.find("name") : doc.end();
        // For example, levels/cave.json without a string "name" loads as "cave".
        b.name =
            it != doc.end() && it->is_string() ? it->get<std::string>() : b.path.stem().string();
    }
    ok = ok && loader_->compile(b, errors) && loader_->instantiate(b, errors) &&
         loader_->bind(b, errors);
    if (!ok) {
        std::string why =
            fmt::format("scene \"{}\" not loaded: {}", b.name,
                        errors.empty() ? "unknown error" : errors.errors().front().text());
        log::error("{}", why);
        return Status::failure(why);
    }
    makeLive(b);
    world_->setActiveSceneNow(std::move(b.scene));
    loadFailure_.clear();
    return Status::success();
}

namespace {

// Whether `file` lies inside `folder`, compared as absolute, normalised paths.
bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path f = std::filesystem::weakly_canonical(file, ec);
    const std::filesystem::path d = std::filesystem::weakly_canonical(folder, ec);
    // Compares whole path components: with folder /c/scenes, /c/scenes/a.json is inside, but
    // /c/scenes2/a.json differs at the second component. The folder itself does not count, as
    // nothing is left of the file's path.
    const auto [end, rest] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    return end == d.end() && rest != f.end();
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

}  // namespace

ReloadReport SceneManager::reload(std::vector<std::filesystem::path> changed) {
    ReloadReport report;
    report.changed = std::move(changed);
    const std::filesystem::path scenes = root_ / "scenes";
    bool assets = false, scene = false;
    for (const std::filesystem::path& file : report.changed) {
        if (file.extension() != ".json") continue;
        if (isInside(file, root_ / "assets")) assets = true;
        // Scenes lie directly in scenes/, so JSON in a subfolder counts as a prefab. A changed
        // prefab marks the active scene for rebuilding whether or not it uses it.
        const bool prefab = isInside(file, scenes) && !sameFile(file.parent_path(), scenes);
        if (prefab || (!loaded_.file.empty() && sameFile(file, loaded_.file))) scene = true;
        // Must happen before the rebuild below, which would otherwise reuse the compiled prefabs.
        if (prefab) loader_->forgetPrefabs();
    }
    // The catalog goes first, so that a rebuilt scene binds against the new assets.
    if (assets) {
        for (const DataError& e : assets_.reloadCatalog(root_ / "assets", "assets", registry_)) {
            log::error("not reloaded: {}", e.text());
            report.errors.push_back(e.text());
        }
        // Only catalog errors are in the list at this point; the scene's are added later.
        report.assetsReloaded = report.errors.empty();
    }
    bool activeFailed = false;
    // While a load is queued, the active scene is not rebuilt.
    if (scene && queue_.empty() && !loaded_.file.empty()) {
        // Under its name when that still opens the same file, so the scene keeps its name.
        const bool byName = sameFile(sceneFile(loaded_.name), loaded_.file);
        const std::string what = byName ? loaded_.name : loaded_.file.string();
        if (Status s = loadSceneNow(what); !s) {
            report.errors.push_back(s.error);
            activeFailed = true;
        } else {
            report.sceneRebuilt = true;
        }
    }
    if (report.assetsReloaded || report.sceneRebuilt)
        log::info("reloaded:{}{}", report.assetsReloaded ? " the asset catalog" : "",
                  report.sceneRebuilt ? fmt::format(" scene \"{}\"", loaded_.name) : "");
    checkChanged(report, activeFailed);
    return report;
}

void SceneManager::checkChanged(ReloadReport& report, bool activeFailed) const {
    // The scene files changed, and the active scene's when its prefabs or assets did; not one
    // whose load just failed (that error says it).
    const std::filesystem::path scenes = root_ / "scenes";
    std::vector<std::filesystem::path> files;
    // Skips deleted files and those already listed, so a scene that changed along with its prefab
    // is checked once.
    const auto add = [&](const std::filesystem::path& f) {
        std::error_code ec;
        if (activeFailed && sameFile(f, loaded_.file)) return;
        if (!std::filesystem::is_regular_file(f, ec)) return;
        if (std::none_of(files.begin(), files.end(), [&](const auto& g) { return sameFile(f, g); }))
            files.push_back(f);
    };
    bool others = false;
    for (const std::filesystem::path& file : report.changed) {
        if (file.extension() != ".json") continue;
        if (isInside(file, scenes) && sameFile(file.parent_path(), scenes))
            add(file);
        else if (isInside(file, scenes) || isInside(file, root_ / "assets"))
            others = true;
    }
    // Prefabs and asset files are not scenes themselves, so they are checked through the active
    // scene.
    if (others && !loaded_.file.empty()) add(loaded_.file);
    for (const DataError& e : checkSceneFiles(files)) {
        log::warning("check: {}", e.text());
        report.checks.push_back(e.text());
    }
}

Result<EventCallback> SceneManager::bindCall(const nlohmann::json& call, GameObject* context,
                                             std::string_view where) const {
    // The scope is made afresh for each call, so paths are looked up in whichever scene is active
    // now, then among the kept objects.
    PathScope scope{&world_->activeScene(), world_, {}};
    CallContext ctx{registry_, &assets_, nullptr};
    return loader_->bindCall(call, scope, context, ctx, where);
}

Result<GameObject*> SceneManager::instantiatePrefab(std::string_view prefab, Scene& scene,
                                                    GameObject* parent) {
    std::string why;
    // The loader caches compiled prefabs, so spawning the same one again does not read its file
    // until a reload forgets it.
    PrefabEntry* entry = loader_->prefab(prefab, root_ / "scenes", why);
    if (entry == nullptr) return Result<GameObject*>::failure(why);
    return loader_->instantiatePrefab(*entry, scene, parent);
}

}  // namespace ls
