#pragma once
// An animator: the parameters, layer weights and state machines of an animator controller.
// Parameters start at the controller's defaults; swapping the controller starts its parameters
// and weights afresh and every layer at its entry state. A name the controller does not have, or
// a parameter of another kind, writes a warning and changes nothing.
//
// A controller with states: once a frame (the AnimationSystem, after routines and before late
// update) each layer advances its state by the scaled frame time, then takes the first
// transition whose conditions hold (a trigger it tests is consumed; the new state starts at 0),
// and the parts the clips name are posed: layer 0 over the parts' rest pose, every further layer
// blended over that by its weight, on the parts of its mask only. A state being left fades out over
// the transition's fade time. A clip or mask naming a part that is not there writes one warning,
// and the animator keeps its last good pose.
//
// A controller of parameters only has no states: nothing consumes a trigger; it stays set until
// resetTrigger (or a controller swap). triggerCount tells how often a trigger was fired.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"
#include "platform/media/clip_sampling.h"

namespace ls {

class Animator : public Component {
public:
    LS_BINDABLE(Animator);
    const AssetRef<AnimatorController>& controller() const { return controller_; }
    // Replaces the controller: its parameters at their defaults, layer 0 at weight 1, others 0.
    void setController(AssetRef<AnimatorController> controller);

    // Bool parameters; getBool also reads a trigger (set or not).
    bool getBool(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    int getInteger(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    float getFloat(std::string_view name) const;
    void setFloat(std::string_view name, float value);

    bool hasParameter(std::string_view name) const;
    std::optional<AnimatorParamKind> parameterKind(std::string_view name) const;
    // How often the trigger was fired since the controller was set.
    int triggerCount(std::string_view name) const;

    // The controller's layer count (1 without a controller).
    int layerCount() const { return static_cast<int>(weights_.size()); }
    // 0 (with a warning) for a layer the controller does not have.
    float getLayerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // State machines. Play jumps to the state at once (no fade) at a normalised time; CrossFade
    // fades into it over `seconds`. An unknown state or layer writes a warning.
    void play(std::string_view state, int layer = 0, float normalizedTime = 0);
    void crossFade(std::string_view state, float seconds, int layer = 0);
    // The layer's current state ("" without states), and its time in lengths of its clip.
    std::string_view currentState(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    // Runs the transitions, advances the states by `dt` scaled seconds and poses the parts.
    void evaluate(float dt);

    void onEnable() override;
    void onDisable() override;

private:
    struct Param {
        AnimatorParamKind kind;
        float value = 0;
        int fired = 0;
    };
    // The parameter when it exists and is of one of the kinds; else a warning and null.
    Param* find(std::string_view name, AnimatorParamKind kind, bool orTrigger, const char* op);
    const Param* find(std::string_view name, AnimatorParamKind kind, bool orTrigger,
                      const char* op) const;

    // One layer's play state.
    struct LayerRun {
        int state = -1;  // -1: the layer has no states
        double time = 0;
        int previous = -1;  // the state fading out, or -1
        double previousTime = 0;
        float fadeElapsed = 0, fadeLength = 0;
    };
    // A part that some clip of the controller moves.
    struct Part {
        Ref<GameObject> object;
        PartPose rest;
    };
    // A track of a state's clip and the part it moves.
    struct BoundTrack {
        const ClipTrack* track = nullptr;
        int part = 0;
    };
    // The tracks of a state's clip that its layer's mask lets through. The clip is held: a live
    // reload gives the controller's states new clips, and the old one must outlive the binding.
    struct StateBinding {
        std::shared_ptr<const AnimationClip> clip;
        bool loop = false;
        std::vector<BoundTrack> tracks;
    };

    // A transition as the controller was when set, with the parameters its conditions test
    // found once (null: the controller has no such parameter, and the condition never holds).
    struct BoundCondition {
        Param* param = nullptr;
        ConditionOp op = ConditionOp::IsTrue;
        float value = 0;
    };
    struct BoundTransition {
        int from = -1, to = 0;
        bool onEnd = false;
        float fade = 0;
        std::vector<BoundCondition> conditions;
    };

    const AnimatorLayerDef* layerDef(int layer, const char* op) const;
    bool fitsController() const;
    // Finds the parameters the transitions and state speeds of the controller name.
    void bindParameters();
    Param* parameter(const std::string& name);
    static bool conditionHolds(const BoundCondition& c);
    bool transitionFires(const BoundTransition& t, const LayerRun& run, int layer) const;
    void enter(int layer, int state, float fade);
    float stateSpeed(int layer, int state) const;
    float stateLength(int layer, int state) const;
    void startLayers();
    void stepLayer(int layer, float dt);
    // Finds the parts the controller's clips and masks name; false (one warning) when one is
    // missing.
    bool bindParts();
    // Whether the bound clips are still the ones the controller's states play (a live reload
    // of the same shape gives them new clips).
    bool bindingsCurrent() const;
    bool partsAlive();
    void poseLayer(int layer);
    void applyState(int layer, int state, double time, std::vector<PartPose>& pose);

    AssetRef<AnimatorController> controller_;
    std::map<std::string, Param, std::less<>> params_;
    std::vector<float> weights_{1.0f};

    std::vector<LayerRun> runs_;
    std::vector<std::vector<BoundTransition>> transitions_;  // [layer]
    std::vector<std::vector<const Param*>> speedParams_;     // [layer][state], null: none
    bool bound_ = false;
    bool broken_ = false;  // bad data: warned once, the pose stays
    std::vector<Part> parts_;
    std::vector<std::vector<StateBinding>> bindings_;  // [layer][state]
    std::vector<std::vector<char>> masks_;             // [layer][part]: moved by that layer
    std::vector<PartPose> pose_, layerPose_, fadePose_;
    RotationBatch rotations_;
};

const char* animatorParamKindName(AnimatorParamKind kind);

}  // namespace ls
