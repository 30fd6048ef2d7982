// What `lifesim check` and live reload ask of content beyond loading it.
#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "platform/core/log.h"
#include "platform/data/scene_loader.h"
#include "platform/data/scene_manager.h"

namespace ls {

namespace {

// Timeline tracks and signals name objects by absolute path, found only when the timeline
// plays: each must be an object of one of the scenes (prefabs included), or the first play of
// the cutscene would stop at it.
void checkTimelineObjects(const std::vector<TimelineUnderCheck>& timelines, bool everyScene,
                          std::vector<DataError>& errors) {
    // Both lambdas below capture this by reference, so it must point at the current timeline
    // before either is called.
    const TimelineUnderCheck* playing = nullptr;
    const auto exists = [&](std::string path) {
        // The path is taken by value because it is cut here: "/Room/Door#x" is looked up as
        // "/Room/Door".
        if (const std::size_t hash = path.find('#'); hash != std::string::npos) path.resize(hash);
        // One scene containing the object is enough. With no scenes the result is false, so each
        // path tested is reported.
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
        // A catalog timeline may name objects of any scene: only all of them tell.
        if (u.sceneAssets == nullptr && !everyScene) continue;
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
                // An empty look-at path names no object and is not an error.
                if (!k.lookAtObject.empty() && !exists(k.lookAtObject))
                    missing(name, k.lookAtPlace, k.lookAtPlace.pointer, k.lookAtObject);
            }
        }
        for (const TimelineSignal& s : t->signals) {
            for (std::size_t i = 0; i < s.calls.size(); ++i) {
                const auto target = s.calls[i].find("target");
                // A call whose target is absent or not a text has no path to look up.
                if (target == s.calls[i].end() || !target->is_string()) continue;
                const std::string path = target->get<std::string>();
                // Only texts that begin with a slash are treated as object paths; other targets
                // are left alone. The reported pointer adds the call's index, so the second call
                // of a signal placed at P is reported at P/1/target.
                if (path.rfind('/', 0) == 0 && !exists(path))
                    missing(name, s.place, fmt::format("{}/{}/target", s.place.pointer, i), path);
            }
        }
    }
}

// The checks that need every object bound, over scenes built with their calls kept: the
// timelines' objects, then the content checks of the registry's modules. `everyScene`: the builds
// are all the scenes there are (a catalog timeline's objects are then looked for in them).
void checkBuiltScenes(const Registry& registry, const AssetLibrary& assets,
                      const SceneLoader& loader, const std::vector<const SceneBuild*>& builds,
                      bool everyScene, std::vector<DataError>& errors) {
    ContentUnderCheck content;
    content.catalog = &assets.catalog();
    std::vector<CheckedCall> calls;
    std::vector<const AssetSet*> sceneAssets;
    for (const SceneBuild* b : builds) {
        // A file that failed to parse has no scene. Skipping it before the three pushes keeps
        // scenes, sceneFiles and sceneAssets parallel, with one index meaning the same scene in
        // each.
        if (b->scene == nullptr) continue;
        content.scenes.push_back(b->scene.get());
        content.sceneFiles.push_back(loader.displayName(b->path));
        // An empty asset set is passed as null, the same as having none.
        sceneAssets.push_back(b->assets != nullptr && !b->assets->empty() ? b->assets.get()
                                                                          : nullptr);
        calls.insert(calls.end(), b->calls.begin(), b->calls.end());
    }
    content.timelines =
        timelinesUnderCheck(assets.catalog(), content.scenes, sceneAssets, content.sceneFiles);
    checkTimelineObjects(content.timelines, everyScene, errors);
    const CallContext ctx{&registry, &assets, nullptr};
    // The calls made by timeline signals join those gathered while the scenes were bound, so the
    // effects computed next cover both.
    for (CheckedCall& c : signalCalls(content.timelines, registry, ctx))
        calls.push_back(std::move(c));
    content.effects = effectsOf(calls);
    // Runs last because each check reads the finished content: catalog, scenes, timelines and
    // effects. Checks append to the same error list.
    for (ContentCheck check : registry.contentChecks()) check(content, errors);
}

// A sink's errors per file in line order (compiling and binding find them in two passes).
void appendInLineOrder(ErrorSink& sink, std::vector<DataError>& out) {
    std::vector<DataError> errors = sink.take();
    std::map<std::string, std::size_t> rank;  // files in the order they first appear
    // emplace leaves an existing entry alone, so a file keeps the rank of its first error. Errors
    // at B:5, A:2, B:1 rank B as 0 and A as 1, and come out as B:1, B:5, A:2.
    for (const DataError& e : errors) rank.emplace(e.file, rank.size());
    // The sort is stable, so several errors on one line stay in the order they were found.
    std::stable_sort(errors.begin(), errors.end(), [&](const DataError& a, const DataError& b) {
        std::size_t ra = rank[a.file], rb = rank[b.file];
        return ra != rb ? ra < rb : a.line < b.line;
    });
    for (DataError& e : errors) out.push_back(std::move(e));
}

}  // namespace

// Loads the catalog, then takes the scene files through two passes: build them all, then bind each
// against the others. Checks across the whole content follow, and prefabs come last. Content
// problems are collected in the report, and only a misplaced assets file or an absent scene folder
// ends the check early.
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
    // A world of its own, so the check builds its scenes apart from any running game. It is
    // declared before the loader and the builds and therefore outlives them.
    World world;
    AssetLibrary assets;
    assets.setContentRoot(contentDir);
    // This assigns rather than appends, which loses nothing: the only error added earlier returns
    // at once.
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
    // Directory iteration has no specified order; sorting makes the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    report.sceneFiles = static_cast<int>(files.size());
    if (files.empty()) report.errors.push_back(DataError{"scenes", 0, "", "no scene files here"});

    // Build every scene first, so that references to another scene's objects (kept across
    // loads) can be told from references to nothing.
    std::vector<std::unique_ptr<SceneBuild>> builds;
    // One sink per file, at the same index as its build, because the binding pass adds to it
    // later.
    std::vector<ErrorSink> sinks;
    for (const auto& f : files) {
        auto b = std::make_unique<SceneBuild>();
        b->name = f.stem().string();
        b->path = f;
        b->keepCalls = true;
        sinks.emplace_back(false);
        // Valid only within this turn of the loop: the next emplace_back may move the sinks.
        ErrorSink& errors = sinks.back();
        if (loader.parse(*b, errors)) {
            for (DataError& e : b->file->duplicateKeys()) errors.add(std::move(e));
            loader.compile(*b, errors);
            // Runs whatever compile returned, so one check can report problems from both steps.
            loader.instantiate(*b, errors);
        }
        // A failed build is kept too; dropping it would shift the indexes that pair builds with
        // sinks.
        builds.push_back(std::move(b));
    }
    for (std::size_t i = 0; i < builds.size(); ++i) {
        SceneBuild& b = *builds[i];
        if (!b.scene) continue;
        std::vector<const Scene*> others;
        for (std::size_t j = 0; j < builds.size(); ++j) {
            // The scene itself is left out: with three scenes, the second is bound against the
            // first and third.
            if (j != i && builds[j]->scene) others.push_back(builds[j]->scene.get());
        }
        loader.bind(b, sinks[i], std::move(others));
        if (inspect) inspect(loader.displayName(b.path), *b.scene);
        report.objects += b.objects;
        report.components += b.pending.size();
    }
    // Has to wait until binding is over, since bind still adds errors to these sinks.
    for (ErrorSink& s : sinks) appendInLineOrder(s, report.errors);
    std::vector<const SceneBuild*> built;
    for (const auto& b : builds) built.push_back(b.get());
    // The builds cover the whole scene folder, so timelines from the catalog are checked as well.
    checkBuiltScenes(registry, assets, loader, built, true, report.errors);
    ErrorSink prefabErrors(false);
    loader.compileAllPrefabs(prefabErrors);
    for (DataError& e : prefabErrors.take()) report.errors.push_back(std::move(e));
    return report;
}

// Checks just the given files, using the manager's own loader and assets. No other scenes are
// passed to bind, and each file finishes its steps before the next one starts.
std::vector<DataError> SceneManager::checkSceneFiles(
    const std::vector<std::filesystem::path>& files) const {
    std::vector<DataError> errors;
    std::vector<std::unique_ptr<SceneBuild>> builds;
    for (const std::filesystem::path& f : files) {
        auto b = std::make_unique<SceneBuild>();
        b->name = f.stem().string();
        b->path = f;
        b->keepCalls = true;
        ErrorSink sink(false);
        if (loader_->parse(*b, sink)) {
            for (DataError& e : b->file->duplicateKeys()) sink.add(std::move(e));
            // Each step needs the one before it to succeed, so binding is skipped after a failed
            // compile or instantiate.
            if (loader_->compile(*b, sink) && loader_->instantiate(*b, sink))
                loader_->bind(*b, sink);
        }
        appendInLineOrder(sink, errors);
        builds.push_back(std::move(b));
    }
    std::vector<const SceneBuild*> built;
    for (const auto& b : builds) built.push_back(b.get());
    // These files may be only some of the scenes, so false keeps catalog timelines from being
    // reported for objects that live elsewhere.
    checkBuiltScenes(*registry_, assets_, *loader_, built, false, errors);
    return errors;
}

}  // namespace ls
