/*
 * Walks the scenes for objects with an Animator and tests the parts their controllers name, then
 * goes through the event-call effects and tests the parameter, state or layer each one names. Both
 * passes ask controllersOf which controllers an Animator may run, so a swapped-in controller is
 * tested like the scene's own. Findings gather in separate lists that pass through onePerPlace and
 * reach the caller in a fixed order: the scene's controllers, swapped-in controllers, then calls.
 */
#include "platform/media/animator_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "platform/core/scene.h"
#include "platform/data/source.h"
#include "platform/media/animator.h"
#include "platform/media/timeline_check.h"

namespace ls {

namespace {

// Null for a value that is not an asset, or whose asset kind is unknown or not Animator. The kind
// test has to come first because static_cast checks nothing at run time.
const AnimatorController* controllerIn(const Value& v) {
    if (v.kind() != ValueKind::Asset || !v.assetKindKnown() || v.assetKind() != AssetKind::Animator)
        return nullptr;
    return static_cast<const AnimatorController*>(v.assetPtr().get());
}

// Both pointers lead into the controller's masks or its clips' tracks, so an entry must not
// outlive them.
struct MissingPart {
    const DataSpot* spot;  // the clip track or mask entry naming it
    const std::string* part;
};

// The parts the controller's clips and masks name that are not below `object`, each clip once.
std::vector<MissingPart> missingParts(const AnimatorController& controller,
                                      const GameObject& object) {
    GameObject& self = const_cast<GameObject&>(object);  // findPath only reads
    std::vector<MissingPart> out;
    std::set<std::string, std::less<>> seen;  // one error per clip, not per state using it
    for (const AnimatorLayerDef& layer : controller.layerDefs) {
        for (std::size_t i = 0; i < layer.mask.size(); ++i) {
            if (self.findPath(layer.mask[i]) == nullptr)
                out.push_back({&layer.maskSpots[i], &layer.mask[i]});
        }
        for (const AnimatorStateDef& s : layer.states) {
            const AssetRef<AnimationClip>& clip = s.clipAsset;
            // insert reports false for a name already in the set, so a clip shared by three states
            // is searched once. Clips are told apart by name, across all layers.
            if (!clip || !seen.insert(clip->name).second) continue;
            for (const ClipTrack& t : clip->tracks) {
                if (self.findPath(t.part) == nullptr) out.push_back({&t.spot, &t.part});
            }
        }
    }
    return out;
}

// What is wrong with the parameter, state or layer the call names, for that controller.
std::string callProblem(const CallEffect& e, const AnimatorController& c) {
    if (e.what == kSetsLayerWeight) {
        // Layers count from 0, and a controller with a count below one is taken to have one: with
        // layers at 0, layer 0 passes and layer 1 is reported.
        const int layers = std::max(c.layers, 1);
        if (e.arg.asInt() >= 0 && e.arg.asInt() < layers) return "";
        return fmt::format("controller \"{}\" has no layer {} (it has {})", c.name, e.arg.asInt(),
                           layers);
    }
    if (e.what == kPlaysState) {
        TimelineAnimatorKey key;
        key.action = TimelineAnimatorKey::Action::Play;
        key.name = e.arg.text();
        return animatorKeyProblem(key, &c);
    }
    const auto p = std::find_if(c.parameters.begin(), c.parameters.end(),
                                [&](const AnimatorParam& q) { return q.name == e.arg.text(); });
    if (p == c.parameters.end())
        return fmt::format("controller \"{}\" has no parameter \"{}\"", c.name, e.arg.text());
    // Only bool and trigger effects get this far, as checkAnimatorControllers skips
    // kSetsController. A trigger effect needs a Trigger parameter, while a bool effect takes a
    // Bool or a Trigger; other kinds are reported.
    const bool fits = e.what == kNamesTrigger ? p->kind == AnimatorParamKind::Trigger
                                              : p->kind == AnimatorParamKind::Bool ||
                                                    p->kind == AnimatorParamKind::Trigger;
    if (fits) return "";
    return fmt::format("parameter \"{}\" of controller \"{}\" is a {}, not a {}", p->name, c.name,
                       animatorParamKindName(p->kind),
                       e.what == kNamesTrigger ? "trigger" : "bool");
}

DataError at(const DataSpot& spot, std::string message) {
    return DataError{spot.file, spot.line, spot.pointer, std::move(message)};
}

// " (put there by FILE:LINE)" when another call put the object in place.
std::string putNote(const CallEffect& e) {
    return e.putBy.empty() ? std::string() : fmt::format(" (put there by {})", e.putBy);
}

// callProblem treats whatever it has no branch for as naming a bool parameter, so an effect added
// here needs its own branch there.
bool isAnimatorEffect(std::string_view what) {
    return what == kSetsController || what == kSetsBool || what == kNamesTrigger ||
           what == kPlaysState || what == kSetsLayerWeight;
}

// A controller the scene gives yields one error per missing entry; a swapped-in one yields a
// single error that quotes the first part and counts the rest.
void checkParts(const ContentUnderCheck& content, const GameObject& o, const std::string& file,
                std::vector<DataError>& own, std::vector<DataError>& swapped) {
    if (o.getComponent<Animator>() != nullptr) {
        for (const MayRun& run : controllersOf(content, o)) {
            const std::vector<MissingPart> missing = missingParts(*run.controller, o);
            if (run.swap == nullptr) {
                for (const MissingPart& m : missing)
                    own.push_back(at(*m.spot, fmt::format("no part \"{}\" below {} in {}", *m.part,
                                                          o.path(), file)));
            } else if (!missing.empty()) {
                const MissingPart& m = missing.front();
                std::set<std::string_view> parts;
                for (const MissingPart& p : missing) parts.insert(*p.part);
                // Counts distinct names, as several clips may miss the same part: Arm, Arm, Leg
                // makes two names, so the message quotes Arm and adds 1 more part. missing is not
                // empty here, so the subtraction cannot wrap.
                const std::size_t more = parts.size() - 1;
                swapped.push_back(at(
                    run.swap->place,
                    fmt::format("{}: controller \"{}\" moves parts not below {}: \"{}\" ({}:{}){}",
                                run.swap->call, run.controller->name, o.path(), *m.part,
                                m.spot->file, m.spot->line,
                                more > 0
                                    ? fmt::format(" and {} more part{}", more, more == 1 ? "" : "s")
                                    : std::string())));
            }
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        checkParts(content, o.child(i), file, own, swapped);
}

}  // namespace

// The scene's controller comes first; the others follow in the order of content.effects. Each swap
// points into that list, so the result must not outlive the content.
std::vector<MayRun> controllersOf(const ContentUnderCheck& content, const GameObject& object) {
    std::vector<MayRun> out;
    const Animator* animator = object.getComponent<Animator>();
    if (animator == nullptr) return out;
    if (animator->controller()) out.push_back({animator->controller().get(), nullptr});
    for (const CallEffect& e : content.effects) {
        if (e.what != kSetsController || e.on != &object) continue;
        const AnimatorController* c = controllerIn(e.arg);
        // Compared by address: a controller swapped in by two calls is listed once, under the
        // first, and swapping in the one the Animator already has adds nothing.
        const bool known =
            std::any_of(out.begin(), out.end(), [&](const MayRun& r) { return r.controller == c; });
        if (c != nullptr && !known) out.push_back({c, &e});
    }
    return out;
}

std::string swappedIn(const MayRun& run) {
    if (run.swap == nullptr) return "";
    return fmt::format(" (swapped in by {}:{})", run.swap->place.file, run.swap->place.line);
}

void checkAnimatorControllers(const ContentUnderCheck& content, std::vector<DataError>& errors) {
    std::vector<DataError> own, swapped;
    // By what is wrong, in the order found: one place (a component's own hooks) may have
    // several things wrong.
    std::vector<std::pair<std::string, std::vector<DataError>>> calls;
    const auto add = [&](std::string problem, DataError e) {
        auto it = std::find_if(calls.begin(), calls.end(),
                               [&](const auto& c) { return c.first == problem; });
        if (it == calls.end()) it = calls.insert(calls.end(), {std::move(problem), {}});
        it->second.push_back(std::move(e));
    };
    for (std::size_t i = 0; i < content.scenes.size(); ++i) {
        const Scene& scene = *content.scenes[i];
        for (std::size_t r = 0; r < scene.rootCount(); ++r)
            checkParts(content, scene.root(r), content.sceneFiles[i], own, swapped);
    }
    for (const CallEffect& e : content.effects) {
        if (!isAnimatorEffect(e.what) || e.on == nullptr) continue;
        if (e.on->getComponent<Animator>() == nullptr) {
            add("no Animator", at(e.place, fmt::format("{}: {} has no Animator{}", e.call,
                                                       e.on->path(), putNote(e))));
            continue;
        }
        // Setting a controller only needs the Animator to exist; that controller's parts are the
        // scene walk's concern.
        if (e.what == kSetsController) continue;
        const std::vector<MayRun> runs = controllersOf(content, *e.on);
        if (runs.empty())
            add("no controller",
                at(e.place, fmt::format("{}: the Animator of {} has no controller{}", e.call,
                                        e.on->path(), putNote(e))));
        // Stops at the first controller with a problem, so a call gives at most one error here.
        // The scene's controller is tried first, and a swapped-in one is named only when those
        // before it accept the call.
        for (const MayRun& run : runs) {
            const std::string problem = callProblem(e, *run.controller);
            if (problem.empty()) continue;
            add(problem, at(e.place, fmt::format("{}: {}{}{}", e.call, problem, swappedIn(run),
                                                 putThere(e))));
            break;
        }
    }
    onePerPlace(std::move(own), "below", "animator", errors);
    onePerPlace(std::move(swapped), "onto", "animator", errors);
    std::vector<DataError> called;
    for (auto& [problem, found] : calls) onePerPlace(std::move(found), "on", "animator", called);
    // The errors arrive grouped by problem, so they are put in order of file, line and pointer.
    // The sort is stable: errors at the same place keep the order of their groups.
    std::stable_sort(called.begin(), called.end(), [](const DataError& a, const DataError& b) {
        return std::tie(a.file, a.line, a.pointer) < std::tie(b.file, b.line, b.pointer);
    });
    for (DataError& e : called) errors.push_back(std::move(e));
}

}  // namespace ls
