// The state machines and posing of Animator (its parameters are in animator.cpp).
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/media/animation_system.h"
#include "platform/media/animator.h"

namespace ls {

void Animator::onEnable() {
    if (auto* system = world().system<AnimationSystem>()) system->add(*this);
}

void Animator::onDisable() {
    if (auto* system = world().system<AnimationSystem>()) system->remove(*this);
}

// Shared by play and crossFade, which pass their own name as op for the warnings. Null means the
// trouble is already logged, so callers just return.
const AnimatorLayerDef* Animator::layerDef(int layer, const char* op) const {
    if (!controller_ || !controller_->hasStates()) {
        log::warning("{}: {}: the controller has no states", describe(), op);
        return nullptr;
    }
    if (layer < 0 || layer >= static_cast<int>(controller_->layerDefs.size())) {
        log::warning("{}: {}: layer {} does not exist ({} layers)", describe(), op, layer,
                     controller_->layerDefs.size());
        return nullptr;
    }
    return &controller_->layerDefs[static_cast<std::size_t>(layer)];
}

// Puts each layer that has states at its entry state; clearing bound_ and broken_ lets evaluate
// bind and pose again. bindParameters runs before the null test so that old transitions are
// cleared even without a controller. It sizes speedParams_ from the same layerDefs as runs_, which
// fitsController needs when it indexes one by the size of the other.
void Animator::startLayers() {
    runs_.clear();
    bound_ = false;
    broken_ = false;
    bindParameters();
    if (!controller_) return;
    runs_.resize(controller_->layerDefs.size());
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const AnimatorLayerDef& def = controller_->layerDefs[i];
        if (!def.states.empty()) runs_[i].state = def.entry;
    }
}

Animator::Param* Animator::parameter(const std::string& name) {
    auto it = params_.find(name);
    return it != params_.end() ? &it->second : nullptr;
}

// The parameters live in a map that only a controller swap changes, so a transition keeps its
// parameters' places rather than looking each name up every frame; it is copied, as the
// parameters are, so that the controller's data may change under a running animator.
void Animator::bindParameters() {
    transitions_.clear();
    speedParams_.clear();
    if (!controller_) return;
    for (const AnimatorLayerDef& def : controller_->layerDefs) {
        std::vector<BoundTransition>& layer = transitions_.emplace_back();
        for (const AnimatorTransition& t : def.transitions) {
            BoundTransition& bound =
                layer.emplace_back(BoundTransition{t.from, t.to, t.onEnd, t.fade, {}});
            // A parameter that is not found is kept as null, and conditionHolds then refuses the
            // whole transition.
            for (const AnimatorCondition& c : t.conditions)
                bound.conditions.push_back(BoundCondition{parameter(c.parameter), c.op, c.value});
        }
        std::vector<const Param*>& speeds = speedParams_.emplace_back();
        for (const AnimatorStateDef& s : def.states)
            speeds.push_back(s.speedParameter.empty() ? nullptr : parameter(s.speedParameter));
    }
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    // The index found below comes from the controller's present data but is used on runs_ and
    // speedParams_, so after a reload that changed the counts the layers are started anew first.
    if (controller_ && !fitsController()) setController(controller_);
    const AnimatorLayerDef* def = layerDef(layer, "Play");
    if (def == nullptr) return;
    const int index = def->stateIndex(state);
    if (index < 0) {
        log::warning("{}: Play: no state \"{}\" in layer \"{}\"", describe(), state, def->name);
        return;
    }
    enter(layer, index, 0.0f);
    // enter sets the time to 0, so this must follow it. With a clip of 2 s, a normalizedTime of
    // 0.25 starts at 0.5 s; a state without a clip counts as 1 s long.
    runs_[static_cast<std::size_t>(layer)].time =
        static_cast<double>(normalizedTime) * stateLength(layer, index);
}

void Animator::crossFade(std::string_view state, float seconds, int layer) {
    if (controller_ && !fitsController()) setController(controller_);
    const AnimatorLayerDef* def = layerDef(layer, "CrossFade");
    if (def == nullptr) return;
    const int index = def->stateIndex(state);
    if (index < 0) {
        log::warning("{}: CrossFade: no state \"{}\" in layer \"{}\"", describe(), state,
                     def->name);
        return;
    }
    // With seconds at 0 or less this is a plain switch. Fading to the state already playing
    // restarts it at 0 and blends it with itself at the old time.
    enter(layer, index, seconds);
}

// A live reload replaces a controller's data in place. While its layers and states still number
// what the animator bound, it plays on; otherwise its state indices no longer fit, and it starts
// afresh at the next evaluation, as after a swap.
bool Animator::fitsController() const {
    if (!controller_ || runs_.size() != controller_->layerDefs.size()) return false;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (speedParams_[i].size() != controller_->layerDefs[i].states.size()) return false;
    }
    return true;
}

// Empty for a layer out of range, a layer with no state, or a controller whose data no longer
// fits. The view refers to the controller's data, so do not keep it across a reload.
std::string_view Animator::currentState(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(runs_.size()) || !fitsController()) return {};
    const LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    if (run.state < 0) return {};
    return controller_->layerDefs[static_cast<std::size_t>(layer)]
        .states[static_cast<std::size_t>(run.state)]
        .name;
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(runs_.size()) || !fitsController()) return 0.0f;
    const LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    if (run.state < 0) return 0.0f;
    // run.time is not wrapped, so a looping state goes past 1: 3 s into a 2 s clip gives 1.5.
    return static_cast<float>(run.time / stateLength(layer, run.state));
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(runs_.size()) &&
           runs_[static_cast<std::size_t>(layer)].previous >= 0;
}

float Animator::stateLength(int layer, int state) const {
    const AnimatorStateDef& s = controller_->layerDefs[static_cast<std::size_t>(layer)]
                                    .states[static_cast<std::size_t>(state)];
    return s.clipAsset ? s.clipAsset->length : 1.0f;
}

float Animator::stateSpeed(int layer, int state) const {
    const AnimatorStateDef& s = controller_->layerDefs[static_cast<std::size_t>(layer)]
                                    .states[static_cast<std::size_t>(state)];
    const Param* p = speedParams_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
    // The limits apply only with a parameter: speed 2 times a value of 0.25 is 0.5, which a
    // minSpeed of 1 raises to 1. With no parameter, or an unknown name, speed is used as it is.
    return p != nullptr ? std::clamp(s.speed * p->value, s.minSpeed, s.maxSpeed) : s.speed;
}

// The state being left keeps its time so that it can play on while it fades out. A fade still
// under way is dropped, as only one previous state is held. previous is set only with a fade above
// 0, which poseLayer relies on when it divides by fadeLength.
void Animator::enter(int layer, int state, float fade) {
    LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    if (fade > 0.0f && run.state >= 0) {
        run.previous = run.state;
        run.previousTime = run.time;
        run.fadeElapsed = 0.0f;
        run.fadeLength = fade;
    } else {
        run.previous = -1;
    }
    run.state = state;
    run.time = 0.0;
}

bool Animator::conditionHolds(const BoundCondition& c) {
    if (c.param == nullptr) return false;
    const float v = c.param->value;
    switch (c.op) {
        case ConditionOp::IsTrue:
            return v != 0.0f;
        case ConditionOp::IsFalse:
            return v == 0.0f;
        case ConditionOp::Equals:
            return v == c.value;
        case ConditionOp::NotEquals:
            return v != c.value;
        case ConditionOp::Greater:
            return v > c.value;
        case ConditionOp::Less:
            return v < c.value;
    }
    return false;
}

bool Animator::transitionFires(const BoundTransition& t, const LayerRun& run, int layer) const {
    // A negative from means any state except the one the transition leads to, which would
    // otherwise restart for as long as the conditions hold. An explicit from may lead back to its
    // own state.
    if (t.from >= 0 ? t.from != run.state : t.to == run.state) return false;
    if (t.onEnd) {
        const AnimatorStateDef& s = controller_->layerDefs[static_cast<std::size_t>(layer)]
                                        .states[static_cast<std::size_t>(run.state)];
        // The time runs on past the end, so a looping state also passes this once its first round
        // is over. A state without a clip has no end and never does.
        if (!s.clipAsset || run.time < s.clipAsset->length) return false;
    }
    return std::all_of(t.conditions.begin(), t.conditions.end(), &conditionHolds);
}

void Animator::stepLayer(int layer, float dt) {
    LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    if (run.state < 0) return;
    run.time += static_cast<double>(dt) * stateSpeed(layer, run.state);
    if (run.previous >= 0) {
        run.previousTime += static_cast<double>(dt) * stateSpeed(layer, run.previous);
        run.fadeElapsed += dt;
        if (run.fadeElapsed >= run.fadeLength) run.previous = -1;
    }
    // Then the first transition that holds at the new time; its state starts from 0.
    for (const BoundTransition& t : transitions_[static_cast<std::size_t>(layer)]) {
        if (!transitionFires(t, run, layer)) continue;
        // All conditions held, so no param is null here. Layers step in order over shared
        // parameters, so a trigger used by one layer is already 0 for the layers after it.
        for (const BoundCondition& c : t.conditions) {
            if (c.param->kind == AnimatorParamKind::Trigger) c.param->value = 0.0f;
        }
        enter(layer, t.to, t.fade);
        break;
    }
}

void Animator::evaluate(float dt) {
    if (!controller_) return;
    if (!fitsController()) setController(controller_);
    if (runs_.empty()) return;
    for (int layer = 0; layer < static_cast<int>(runs_.size()); ++layer) stepLayer(layer, dt);
    // Tested only after the layers have stepped: the state machines go on and use up triggers even
    // when the parts cannot be posed.
    if (broken_) return;
    if (bound_ && !bindingsCurrent()) bound_ = false;
    if (!bound_ && !bindParts()) return;
    if (!partsAlive()) return;
    // Each evaluation starts from the rest pose, so a part that no current clip moves returns to
    // rest instead of keeping its last pose. The layers then blend over it from 0 up, and the
    // transforms are written once at the end.
    for (std::size_t i = 0; i < parts_.size(); ++i) pose_[i] = parts_[i].rest;
    for (int layer = 0; layer < static_cast<int>(runs_.size()); ++layer) poseLayer(layer);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        Transform& t = parts_[i].object.unchecked()->transform();
        t.setLocalPosition(pose_[i].position);
        t.setLocalRotation(pose_[i].rotation);
        t.setLocalScale(pose_[i].scale);
    }
}

// fitsController sees only counts; this notices a state that was given another clip under the same
// number. evaluate then binds the tracks again, while the layers keep their states and times.
bool Animator::bindingsCurrent() const {
    if (bindings_.size() != controller_->layerDefs.size()) return false;
    for (std::size_t layer = 0; layer < bindings_.size(); ++layer) {
        const std::vector<AnimatorStateDef>& states = controller_->layerDefs[layer].states;
        if (bindings_[layer].size() != states.size()) return false;
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (bindings_[layer][i].clip != states[i].clipAsset) return false;
        }
    }
    return true;
}

// evaluate uses unchecked() on the parts, so it has to ask here first. broken_ keeps the warning
// from repeating until startLayers clears it.
bool Animator::partsAlive() {
    for (const Part& p : parts_) {
        if (p.object.valid()) continue;
        log::warning("{}: a part it moves was destroyed; the pose stays as it is", describe());
        broken_ = true;
        return false;
    }
    return true;
}

// A rotation between two keys is only queued, with a pointer into pose, so it is not final until
// rotations_.run() and pose must not be resized before that. Parts without a track stay as they
// came in.
void Animator::applyState(int layer, int state, double time, std::vector<PartPose>& pose) {
    const StateBinding& b =
        bindings_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
    if (b.clip == nullptr) return;
    const float t = clipTime(b.clip->length, b.loop, time);
    for (const BoundTrack& bt : b.tracks) {
        sampleTrack(*bt.track, t, b.clip->length, b.loop, b.clip->interpolation,
                    pose[static_cast<std::size_t>(bt.part)], rotations_);
    }
}

void Animator::poseLayer(int layer) {
    const LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    const float weight = layer == 0 ? 1.0f : weights_[static_cast<std::size_t>(layer)];
    if (run.state < 0 || weight <= 0.0f) return;
    // Starts as a copy of what the lower layers made, so a part this state's clip does not move
    // keeps their result.
    layerPose_ = pose_;
    applyState(layer, run.state, run.time, layerPose_);
    const std::vector<char>& mask = masks_[static_cast<std::size_t>(layer)];
    if (run.previous >= 0) {
        fadePose_ = pose_;
        applyState(layer, run.previous, run.previousTime, fadePose_);
        // blendPose copies the rotations at the moment it queues them, so the sampled ones must be
        // finished first. The run after the fade is there for the same reason.
        rotations_.run();
        // 0.1 s into a fade of 0.4 s gives 0.25: a quarter of the new state, three quarters of the
        // old.
        const float f = std::clamp(run.fadeElapsed / run.fadeLength, 0.0f, 1.0f);
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (mask[i]) blendPose(fadePose_[i], layerPose_[i], f, layerPose_[i], rotations_);
        }
    }
    rotations_.run();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (mask[i]) blendPose(pose_[i], layerPose_[i], weight, pose_[i], rotations_);
    }
    // Finishes pose_ before the next layer copies it or evaluate writes it to the transforms.
    rotations_.run();
}

bool Animator::bindParts() {
    // Set even if binding fails; broken_, set by fail, then stops evaluate from trying again each
    // time.
    bound_ = true;
    // Bound again (a reload gave the states new clips): a part keeps the rest pose it had, not
    // the pose the animator last gave it.
    const std::vector<Part> before = std::move(parts_);
    parts_.clear();
    bindings_.clear();
    masks_.clear();
    std::vector<std::string> paths;
    auto fail = [&](const std::string& what) {
        log::warning("{}: {}; the pose stays as it is", describe(), what);
        broken_ = true;
        return false;
    };
    // paths and parts_ grow together, so one index serves both, and later pose_ and the masks too.
    // A path used by several tracks is looked up and bound once.
    auto partIndex = [&](const std::string& path) -> int {
        auto it = std::find(paths.begin(), paths.end(), path);
        if (it != paths.end()) return static_cast<int>(it - paths.begin());
        GameObject* obj = gameObject().findPath(path);
        if (obj == nullptr) return -1;
        paths.push_back(path);
        const Transform& t = obj->transform();
        PartPose rest{t.localPosition(), t.localRotation(), t.localScale()};
        for (const Part& p : before) {
            if (p.object.get() == obj) rest = p.rest;
        }
        parts_.push_back(Part{Ref<GameObject>(obj), rest});
        return static_cast<int>(paths.size()) - 1;
    };
    for (const AnimatorLayerDef& def : controller_->layerDefs) {
        auto& states = bindings_.emplace_back();
        for (const AnimatorStateDef& s : def.states) {
            StateBinding& b = states.emplace_back();
            // A state that names no clip moves nothing: its binding keeps a null clip, which
            // applyState skips. A name without an asset fails the whole binding instead.
            if (s.clip.empty()) continue;
            if (!s.clipAsset)
                return fail(fmt::format("state \"{}\" plays clip \"{}\", which does not exist",
                                        s.name, s.clip));
            b.clip = s.clipAsset;
            b.loop = s.loop.value_or(b.clip->loop);
            for (const ClipTrack& track : b.clip->tracks) {
                const int index = partIndex(track.part);
                if (index < 0)
                    return fail(fmt::format("clip \"{}\" moves part \"{}\", which is not there",
                                            b.clip->name, track.part));
                b.tracks.push_back(BoundTrack{&track, index});
            }
        }
    }
    // A part is in a layer's mask when it or one of its ancestors is named there.
    for (const AnimatorLayerDef& def : controller_->layerDefs) {
        // Sized by parts_, so this has to wait until the tracks of all layers are bound. An empty
        // mask lets every part through.
        std::vector<char>& mask = masks_.emplace_back(parts_.size(), def.mask.empty() ? 1 : 0);
        for (const std::string& root : def.mask) {
            if (gameObject().findPath(root) == nullptr)
                return fail(fmt::format("layer \"{}\" masks part \"{}\", which is not there",
                                        def.name, root));
            for (std::size_t i = 0; i < paths.size(); ++i) {
                const std::string& p = paths[i];
                // The slash test keeps to whole names: Body/Arm covers Body/Arm/Hand but not
                // Body/Armor.
                if (p == root || (p.size() > root.size() && p.compare(0, root.size(), root) == 0 &&
                                  p[root.size()] == '/'))
                    mask[i] = 1;
            }
        }
    }
    // A layer samples only the tracks its mask lets through (the others would be thrown away).
    for (std::size_t layer = 0; layer < bindings_.size(); ++layer) {
        const std::vector<char>& mask = masks_[layer];
        for (StateBinding& b : bindings_[layer]) {
            // The part itself stays in parts_, so evaluate still puts it at its rest pose.
            std::erase_if(b.tracks, [&](const BoundTrack& bt) {
                return !mask[static_cast<std::size_t>(bt.part)];
            });
        }
    }
    pose_.resize(parts_.size());
    return true;
}

}  // namespace ls
