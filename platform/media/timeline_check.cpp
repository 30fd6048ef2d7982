/*
 * Walks the camera and animator tracks of the timelines under check, looks their objects up in the
 * scenes listed for that timeline, and appends a DataError where the object cannot do what the
 * track asks. checkTimelineTracks drives the walk and hands an animator key to animatorKeyProblem
 * once per controller until one refuses it. Between the two an empty string means the key fits,
 * and any other text becomes the error message. A track whose object is in none of those scenes
 * adds no error here.
 */
#include "platform/media/timeline_check.h"

#include <fmt/format.h>

#include "platform/core/scene.h"
#include "platform/data/call_effects.h"
#include "platform/media/animator.h"
#include "platform/media/animator_check.h"
#include "platform/media/renderers.h"

namespace ls {

namespace {

// The first parameter with the name wins. The result points into the controller's own list, so it
// holds only while that list is unchanged.
const AnimatorParam* parameterNamed(const AnimatorController& c, const std::string& name) {
    for (const AnimatorParam& p : c.parameters) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace

// Tests run from the general to the particular and the first failure is returned, so a key gets
// one message at most. Play keys are matched by layer and state name; the other actions go by
// parameter name and value kind.
std::string animatorKeyProblem(const TimelineAnimatorKey& key,
                               const AnimatorController* controller) {
    if (controller == nullptr) return "the Animator has no controller";
    const std::string& c = controller->name;
    if (key.action == TimelineAnimatorKey::Action::Play) {
        if (!controller->hasStates())
            return fmt::format("controller \"{}\" has no states to play", c);
        if (key.layer >= static_cast<int>(controller->layerDefs.size()))
            return fmt::format("controller \"{}\" has no layer {}", c, key.layer);
        if (controller->layerDefs[static_cast<std::size_t>(key.layer)].stateIndex(key.name) < 0)
            return fmt::format("controller \"{}\" has no state \"{}\" in layer {}", c, key.name,
                               key.layer);
        return "";
    }
    const AnimatorParam* p = parameterNamed(*controller, key.name);
    if (p == nullptr) return fmt::format("controller \"{}\" has no parameter \"{}\"", c, key.name);
    using V = TimelineAnimatorKey::Value;
    // A parameter that is neither a trigger nor a bool counts as a number. A key giving true to a
    // bool parameter passes, while one giving 2 to it is told it needs true or false.
    const V wanted = p->kind == AnimatorParamKind::Trigger ? V::None
                     : p->kind == AnimatorParamKind::Bool  ? V::Bool
                                                           : V::Number;
    if (key.valueKind == wanted) return "";
    const char* given = wanted == V::None   ? "takes no value (it is a trigger)"
                        : wanted == V::Bool ? "needs \"value\": true or false"
                                            : "needs a number as \"value\"";
    return fmt::format("parameter \"{}\" of controller \"{}\" {}", key.name, c, given);
}

void checkTimelineTracks(const ContentUnderCheck& content, std::vector<DataError>& errors) {
    const TimelineUnderCheck* playing = nullptr;
    // Reads `playing` through its reference capture, so the loop below must set that pointer
    // before the first call. Scenes are searched in order and the first match is the one judged.
    const auto find = [&](const std::string& path) -> const GameObject* {
        for (const Scene* s : playing->scenes) {
            if (const GameObject* o = s->find(path)) return o;
        }
        return nullptr;
    };
    const auto lacks = [&](const std::string& timeline, const TrackPlace& at,
                           const std::string& object, const char* type) {
        errors.push_back(
            DataError{at.file, at.line, at.pointer,
                      fmt::format("timeline \"{}\": \"{}\" has no {}", timeline, object, type)});
    };
    for (const TimelineUnderCheck& u : content.timelines) {
        playing = &u;
        const std::string name(u.name);
        const TimelineAsset* t = u.timeline;
        for (const TimelineCamera& track : t->cameras) {
            const GameObject* object = find(track.object);
            if (object != nullptr && object->getComponent<Camera>() == nullptr)
                lacks(name, track.place, track.object, "Camera");
        }
        for (const TimelineAnimator& track : t->animators) {
            const GameObject* object = find(track.object);
            if (object == nullptr) continue;
            const Animator* animator = object->getComponent<Animator>();
            if (animator == nullptr) {
                lacks(name, track.place, track.object, "Animator");
                continue;
            }
            // Asked once per track, because the result depends on the object and not on the key.
            const std::vector<MayRun> runs = controllersOf(content, *object);
            for (const TimelineAnimatorKey& key : track.keys) {
                // Each controller the animator may run must take the key; the first that
                // cannot is named.
                std::string problem = runs.empty() ? animatorKeyProblem(key, nullptr) : "";
                // With no controllers `problem` is already filled, so the loop is skipped. With
                // two, where the key fits only the first, pass 0 leaves `problem` empty, pass 1
                // fills it and the loop ends: one error per key, however many controllers would
                // refuse it.
                for (std::size_t i = 0; problem.empty() && i < runs.size(); ++i) {
                    problem = animatorKeyProblem(key, runs[i].controller);
                    // Added only to a real problem: text appended to an empty one would turn a
                    // fitting key into an error.
                    if (!problem.empty()) problem += swappedIn(runs[i]);
                }
                if (!problem.empty())
                    errors.push_back(DataError{key.place.file, key.place.line, key.place.pointer,
                                               fmt::format("timeline \"{}\": {}", name, problem)});
            }
        }
    }
}

}  // namespace ls
