#include "platform/data/scene_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/data/scene_loader.h"

namespace ls {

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

void SceneManager::mapScene(std::string name, std::filesystem::path file) {
    mapped_[std::move(name)] = std::move(file);
}

std::filesystem::path SceneManager::sceneFile(std::string_view name) const {
    if (auto it = mapped_.find(name); it != mapped_.end()) return it->second;
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name == "." || name == "..")
        return {};
    std::filesystem::path file = root_ / "scenes" / (std::string(name) + ".json");
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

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
    assets_.setSceneAssets(build.assets->empty() ? nullptr : build.assets);
}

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
        const bool prefab = isInside(file, scenes) && !sameFile(file.parent_path(), scenes);
        if (prefab || (!loaded_.file.empty() && sameFile(file, loaded_.file))) scene = true;
        if (prefab) loader_->forgetPrefabs();
    }
    if (assets) {
        for (const DataError& e : assets_.reloadCatalog(root_ / "assets", "assets", registry_)) {
            log::error("not reloaded: {}", e.text());
            report.errors.push_back(e.text());
        }
        report.assetsReloaded = report.errors.empty();
    }
    if (scene && queue_.empty() && !loaded_.file.empty()) {
        // Under its name when that still opens the same file, so the scene keeps its name.
        const bool byName = sameFile(sceneFile(loaded_.name), loaded_.file);
        const std::string what = byName ? loaded_.name : loaded_.file.string();
        if (Status s = loadSceneNow(what); !s)
            report.errors.push_back(s.error);
        else
            report.sceneRebuilt = true;
    }
    if (report.assetsReloaded || report.sceneRebuilt)
        log::info("reloaded:{}{}", report.assetsReloaded ? " the asset catalog" : "",
                  report.sceneRebuilt ? fmt::format(" scene \"{}\"", loaded_.name) : "");
    return report;
}

Result<EventCallback> SceneManager::bindCall(const nlohmann::json& call, GameObject* context,
                                             std::string_view where) const {
    PathScope scope{&world_->activeScene(), world_, {}};
    CallContext ctx{registry_, &assets_, nullptr};
    return loader_->bindCall(call, scope, context, ctx, where);
}

Result<GameObject*> SceneManager::instantiatePrefab(std::string_view prefab, Scene& scene,
                                                    GameObject* parent) {
    std::string why;
    PrefabEntry* entry = loader_->prefab(prefab, root_ / "scenes", why);
    if (entry == nullptr) return Result<GameObject*>::failure(why);
    return loader_->instantiatePrefab(*entry, scene, parent);
}

// ---- check ----

namespace {

// Timeline tracks and signals name objects by absolute path, found only when the timeline
// plays: each must be an object of one of the scenes (prefabs included), or the first play of
// the cutscene would stop at it.
void checkTimelineObjects(const std::vector<TimelineUnderCheck>& timelines,
                          std::vector<DataError>& errors) {
    const TimelineUnderCheck* playing = nullptr;
    const auto exists = [&](std::string path) {
        if (const std::size_t hash = path.find('#'); hash != std::string::npos) path.resize(hash);
        return std::any_of(playing->scenes.begin(), playing->scenes.end(),
                           [&](const Scene* s) { return s->find(path) != nullptr; });
    };
    const auto missing = [&](const std::string& timeline, const TrackPlace& at,
                             const std::string& pointer, const std::string& path) {
        errors.push_back(DataError{at.file, at.line, pointer,
                                   fmt::format("timeline \"{}\": no object at \"{}\" in {}",
                                               timeline, path, playing->where)});
    };
    for (const TimelineUnderCheck& u : timelines) {
        playing = &u;
        const std::string name(u.name);
        const TimelineAsset* t = u.timeline;
        for (const TimelineActivation& a : t->activation) {
            if (!exists(a.object)) missing(name, a.place, a.place.pointer, a.object);
        }
        for (const TimelineMove& m : t->moves) {
            if (!exists(m.object)) missing(name, m.place, m.place.pointer, m.object);
        }
        for (const TimelineRotation& r : t->rotations) {
            if (!exists(r.object)) missing(name, r.place, r.place.pointer, r.object);
        }
        for (const TimelineAnimator& a : t->animators) {
            if (!exists(a.object)) missing(name, a.place, a.place.pointer, a.object);
        }
        for (const TimelineCamera& c : t->cameras) {
            if (!exists(c.object)) missing(name, c.place, c.place.pointer, c.object);
            for (const TimelineCameraKey& k : c.keys) {
                if (!k.lookAtObject.empty() && !exists(k.lookAtObject))
                    missing(name, k.lookAtPlace, k.lookAtPlace.pointer, k.lookAtObject);
            }
        }
        for (const TimelineSignal& s : t->signals) {
            for (std::size_t i = 0; i < s.calls.size(); ++i) {
                const auto target = s.calls[i].find("target");
                if (target == s.calls[i].end() || !target->is_string()) continue;
                const std::string path = target->get<std::string>();
                if (path.rfind('/', 0) == 0 && !exists(path))
                    missing(name, s.place, fmt::format("{}/{}/target", s.place.pointer, i), path);
            }
        }
    }
}

}  // namespace

CheckReport checkContent(Registry& registry, const std::filesystem::path& contentDir,
                         const SceneInspector& inspect) {
    CheckReport report;
    std::error_code ec;
    if (std::filesystem::exists(contentDir / "assets", ec) &&
        !std::filesystem::is_directory(contentDir / "assets", ec)) {
        // Every asset a scene names would be unknown: one problem says why.
        report.errors.push_back(
            DataError{"assets", 0, "", "is a file; the asset catalog is a folder of .json files"});
        return report;
    }
    World world;
    AssetLibrary assets;
    assets.setContentRoot(contentDir);
    report.errors = assets.loadCatalog(contentDir / "assets", "assets", &registry);
    report.assetFiles = static_cast<int>(assets.catalogFileCount());
    SceneLoader loader(world, registry, assets, contentDir);

    std::filesystem::path scenesDir = contentDir / "scenes";
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(scenesDir, ec)) {
        report.errors.push_back(DataError{"scenes", 0, "", "no scene folder here"});
        return report;
    }
    for (const auto& entry : std::filesystem::directory_iterator(scenesDir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    report.sceneFiles = static_cast<int>(files.size());
    if (files.empty()) report.errors.push_back(DataError{"scenes", 0, "", "no scene files here"});

    // Build every scene first, so that references to another scene's objects (kept across
    // loads) can be told from references to nothing.
    std::vector<std::unique_ptr<SceneBuild>> builds;
    std::vector<ErrorSink> sinks;
    for (const auto& f : files) {
        auto b = std::make_unique<SceneBuild>();
        b->name = f.stem().string();
        b->path = f;
        b->keepCalls = true;
        sinks.emplace_back(false);
        ErrorSink& errors = sinks.back();
        if (loader.parse(*b, errors)) {
            for (DataError& e : b->file->duplicateKeys()) errors.add(std::move(e));
            loader.compile(*b, errors);
            loader.instantiate(*b, errors);
        }
        builds.push_back(std::move(b));
    }
    for (std::size_t i = 0; i < builds.size(); ++i) {
        SceneBuild& b = *builds[i];
        if (!b.scene) continue;
        std::vector<const Scene*> others;
        for (std::size_t j = 0; j < builds.size(); ++j) {
            if (j != i && builds[j]->scene) others.push_back(builds[j]->scene.get());
        }
        loader.bind(b, sinks[i], std::move(others));
        if (inspect) inspect(loader.displayName(b.path), *b.scene);
        report.objects += b.objects;
        report.components += b.pending.size();
    }
    // Per file in line order (compiling and binding find them in two passes).
    for (ErrorSink& s : sinks) {
        std::vector<DataError> errors = s.take();
        std::map<std::string, std::size_t> rank;  // files in the order they first appear
        for (const DataError& e : errors) rank.emplace(e.file, rank.size());
        std::stable_sort(errors.begin(), errors.end(), [&](const DataError& a, const DataError& b) {
            std::size_t ra = rank[a.file], rb = rank[b.file];
            return ra != rb ? ra < rb : a.line < b.line;
        });
        for (DataError& e : errors) report.errors.push_back(std::move(e));
    }
    ContentUnderCheck content;
    content.catalog = &assets.catalog();
    std::vector<CheckedCall> calls;
    std::vector<const AssetSet*> sceneAssets;
    for (const auto& b : builds) {
        if (b->scene == nullptr) continue;
        content.scenes.push_back(b->scene.get());
        content.sceneFiles.push_back(loader.displayName(b->path));
        sceneAssets.push_back(b->assets != nullptr && !b->assets->empty() ? b->assets.get()
                                                                          : nullptr);
        calls.insert(calls.end(), b->calls.begin(), b->calls.end());
    }
    content.timelines =
        timelinesUnderCheck(assets.catalog(), content.scenes, sceneAssets, content.sceneFiles);
    checkTimelineObjects(content.timelines, report.errors);
    const CallContext ctx{&registry, &assets, nullptr};
    for (CheckedCall& c : signalCalls(content.timelines, registry, ctx))
        calls.push_back(std::move(c));
    content.effects = effectsOf(calls);
    for (ContentCheck check : registry.contentChecks()) check(content, report.errors);
    ErrorSink prefabErrors(false);
    loader.compileAllPrefabs(prefabErrors);
    for (DataError& e : prefabErrors.take()) report.errors.push_back(std::move(e));
    return report;
}

}  // namespace ls
