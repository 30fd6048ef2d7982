// An asset file's animation clips, animator controllers and timelines, played as a scene plays
// them: each controller (its state clips found in the file, else in the game's catalog) drives an
// animator on a rig of the parts the clips name, and each timeline plays over objects at the
// paths its tracks name (a camera where a camera track points, the first controller's animator
// where an animator track does). Frames run while parameters flip, states are played by name and
// the timelines are scrubbed to odd times.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_content.h"
#include "platform/core/world.h"
#include "platform/data/animation_reader.h"
#include "platform/data/assets.h"
#include "platform/data/source.h"
#include "platform/media/animator.h"
#include "platform/media/media_system.h"
#include "platform/media/renderers.h"
#include "platform/media/timeline.h"

using namespace ls;

namespace {

// Bounds that keep one input quick: a file can name any number of parts and assets.
constexpr int kMaxControllers = 4;
constexpr int kMaxTimelines = 4;
constexpr int kMaxObjects = 600;
constexpr int kMaxDepth = 24;
constexpr int kFrames = 40;

struct Builder {
    Scene& scene;
    int made = 0;

    // The object at `path` ("A/B", or "/A/B" from the roots) below `root` (null: from the scene's
    // roots), made where it is missing.
    GameObject* at(GameObject* root, std::string_view path) {
        if (!path.empty() && path.front() == '/') {
            root = nullptr;
            path.remove_prefix(1);
        }
        GameObject* o = root;
        for (int depth = 0; !path.empty() && depth < kMaxDepth; ++depth) {
            const std::size_t slash = path.find('/');
            const std::string name(path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            if (name.empty()) continue;
            GameObject* next = nullptr;
            if (o != nullptr) {
                next = o->findChild(name);
            } else {
                for (std::size_t i = 0; i < scene.rootCount() && next == nullptr; ++i)
                    if (scene.root(i).name() == name) next = &scene.root(i);
            }
            if (next == nullptr) {
                if (++made > kMaxObjects) return o;
                next = o != nullptr ? &o->createChild(name) : &scene.createRoot(name);
            }
            o = next;
        }
        return o;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::quietLog(), true);
    (void)ready;
    SourceFile file("assets/fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    if (!file.ok()) return 0;
    ErrorSink errors(false);
    AssetSet set;
    set.read(file, "", file.doc(), errors, &fuzz::registry());
    linkAnimatorClips(set, &fuzz::catalog().catalog(), errors);
    if (set.animators.empty() && set.timelines.empty()) return 0;

    World world;
    installMedia(world);
    std::unique_ptr<Scene> owned = world.newScene("Fuzz");
    Scene& scene = *owned;
    Builder build{scene};

    std::vector<Animator*> animators;
    for (const auto& [name, controller] : set.animators) {
        if (static_cast<int>(animators.size()) == kMaxControllers) break;
        GameObject& rig = scene.createRoot("Rig" + std::to_string(animators.size()));
        for (const AnimatorLayerDef& layer : controller->layerDefs) {
            for (const AnimatorStateDef& s : layer.states) {
                if (!s.clipAsset) continue;
                for (const ClipTrack& t : s.clipAsset->tracks) build.at(&rig, t.part);
            }
            for (const std::string& part : layer.mask) build.at(&rig, part);
        }
        Animator& a = rig.addComponent<Animator>();
        a.setController(controller);
        animators.push_back(&a);
    }
    std::vector<TimelinePlayer*> players;
    for (const auto& [name, timeline] : set.timelines) {
        if (static_cast<int>(players.size()) == kMaxTimelines) break;
        for (const TimelineActivation& t : timeline->activation) build.at(nullptr, t.object);
        for (const TimelineMove& t : timeline->moves) build.at(nullptr, t.object);
        for (const TimelineRotation& t : timeline->rotations) build.at(nullptr, t.object);
        for (const TimelineCamera& t : timeline->cameras) {
            GameObject* o = build.at(nullptr, t.object);
            if (o != nullptr && o->getComponent<Camera>() == nullptr) o->addComponent<Camera>();
            for (const TimelineCameraKey& k : t.keys) {
                if (!k.lookAtObject.empty()) build.at(nullptr, k.lookAtObject);
            }
        }
        for (const TimelineAnimator& t : timeline->animators) {
            GameObject* o = build.at(nullptr, t.object);
            if (o == nullptr || o->getComponent<Animator>() != nullptr) continue;
            Animator& a = o->addComponent<Animator>();
            if (!set.animators.empty()) a.setController(set.animators.begin()->second);
        }
        GameObject& director = scene.createRoot("Director" + std::to_string(players.size()));
        players.push_back(&director.addComponent<TimelinePlayer>());
        players.back()->asset = timeline;
    }
    world.setActiveSceneNow(std::move(owned));

    for (TimelinePlayer* p : players) p->play();
    for (int frame = 0; frame < kFrames; ++frame) {
        for (Animator* a : animators) {
            const AnimatorController* c = a->controller().get();
            if (c == nullptr) continue;
            for (const AnimatorParam& p : c->parameters) {
                switch (p.kind) {
                    case AnimatorParamKind::Bool:
                        a->setBool(p.name, (frame / 3) % 2 == 0);
                        break;
                    case AnimatorParamKind::Trigger:
                        if (frame % 5 == 0) a->setTrigger(p.name);
                        break;
                    case AnimatorParamKind::Int:
                        a->setInteger(p.name, frame - 10);
                        break;
                    case AnimatorParamKind::Float:
                        a->setFloat(p.name, static_cast<float>(frame) * 0.25f - 2.0f);
                        break;
                }
            }
            if (frame % 10 == 9 && !c->layerDefs.empty()) {
                const int layer = (frame / 10) % static_cast<int>(c->layerDefs.size());
                const auto& states = c->layerDefs[static_cast<std::size_t>(layer)].states;
                if (!states.empty()) {
                    a->play(states[static_cast<std::size_t>(frame) % states.size()].name, layer,
                            frame % 20 == 9 ? 0.5f : 0.0f);
                }
            }
        }
        // Skips, jumps back and past the end, as a skip button and a replay do.
        if (frame == 12 || frame == 25) {
            for (TimelinePlayer* p : players) p->setTime(frame == 12 ? p->duration() * 0.7 : 0.1);
        }
        if (frame == 30) {
            for (TimelinePlayer* p : players) p->setTime(p->duration() + 1.0);
        }
        world.step(frame % 7 == 3 ? 0.1 : 1.0 / 60.0);
    }
    for (const DataError& e : errors.errors()) (void)e.text();
    return 0;
}
