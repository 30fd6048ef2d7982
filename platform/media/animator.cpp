/*
 * Holds an animator's parameters and layer weights and offers them to data by name. Setting a
 * controller rebuilds both from its definitions and then starts the layers. The typed getters and
 * setters go through one lookup that checks name and kind, so a mismatch logs a warning, reads as
 * zero or false, and writes nothing. Values of the four kinds share one float, with 0 and 1
 * standing for false and true.
 */
#include "platform/media/animator.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/data/class_builder.h"
#include "platform/media/animator_check.h"

namespace ls {

const char* animatorParamKindName(AnimatorParamKind kind) {
    switch (kind) {
        case AnimatorParamKind::Bool:
            return "bool";
        case AnimatorParamKind::Trigger:
            return "trigger";
        case AnimatorParamKind::Int:
            return "int";
        case AnimatorParamKind::Float:
            return "float";
    }
    return "unknown";
}

// The bound transitions and state speeds hold pointers into `params_`, and clearing it ends the
// life of what they point to. They must be bound again before they are next used, so nothing
// should evaluate the animator between the clear and startLayers().
void Animator::setController(AssetRef<AnimatorController> controller) {
    controller_ = std::move(controller);
    params_.clear();
    weights_.assign(1, 1.0f);
    if (!controller_) {
        startLayers();
        return;
    }
    for (const AnimatorParam& p : controller_->parameters) {
        float v = p.defaultValue;
        // Brings defaults into the form the setters store: a bool default of 0.5 becomes 1, and an
        // int default of 2.7 is cut to 2.
        if (p.kind == AnimatorParamKind::Bool || p.kind == AnimatorParamKind::Trigger)
            v = v != 0 ? 1.0f : 0.0f;
        if (p.kind == AnimatorParamKind::Int) v = static_cast<float>(static_cast<int>(v));
        params_[p.name] = Param{p.kind, v, 0};
    }
    // At least one layer is made even if the controller states 0, which keeps the write to
    // `weights_[0]` in range.
    weights_.assign(static_cast<std::size_t>(std::max(controller_->layers, 1)), 0.0f);
    weights_[0] = 1.0f;
    // Starts at 1 because the base layer stays at full weight whatever its definition says. Both
    // sizes bound the loop: with 3 layers and 2 definitions, the last layer keeps weight 0.
    for (std::size_t i = 1; i < controller_->layerDefs.size() && i < weights_.size(); ++i)
        weights_[i] = controller_->layerDefs[i].weight;
    startLayers();
}

const Animator::Param* Animator::find(std::string_view name, AnimatorParamKind kind, bool orTrigger,
                                      const char* op) const {
    auto it = params_.find(name);
    if (it == params_.end()) {
        log::warning("{}: {}: parameter \"{}\" does not exist", describe(), op, name);
        return nullptr;
    }
    const AnimatorParamKind have = it->second.kind;
    // `orTrigger` lets the bool accessors work on a trigger too; other mismatches, such as
    // SetFloat on an int, are refused with both kinds named in the warning.
    if (have != kind && !(orTrigger && have == AnimatorParamKind::Trigger)) {
        log::warning("{}: {}: parameter \"{}\" is a {}, not a {}", describe(), op, name,
                     animatorParamKindName(have), animatorParamKindName(kind));
        return nullptr;
    }
    return &it->second;
}

Animator::Param* Animator::find(std::string_view name, AnimatorParamKind kind, bool orTrigger,
                                const char* op) {
    // as_const selects the const overload, without which this would call itself forever. Casting
    // the const away is valid because this animator is not const here.
    return const_cast<Param*>(std::as_const(*this).find(name, kind, orTrigger, op));
}

bool Animator::getBool(std::string_view name) const {
    const Param* p = find(name, AnimatorParamKind::Bool, true, "GetBool");
    return p != nullptr && p->value != 0;
}

void Animator::setBool(std::string_view name, bool value) {
    // On a trigger this changes the set state without counting as a firing, so triggerCount()
    // stays as it was.
    if (Param* p = find(name, AnimatorParamKind::Bool, true, "SetBool")) p->value = value ? 1 : 0;
}

void Animator::setTrigger(std::string_view name) {
    if (Param* p = find(name, AnimatorParamKind::Trigger, false, "SetTrigger")) {
        p->value = 1;
        // Counts calls, not changes: firing a trigger that is still set leaves its value at 1 but
        // raises the count again.
        ++p->fired;
    }
}

void Animator::resetTrigger(std::string_view name) {
    // Clears only the set state; the count of firings survives until the controller is set again.
    if (Param* p = find(name, AnimatorParamKind::Trigger, false, "ResetTrigger")) p->value = 0;
}

int Animator::getInteger(std::string_view name) const {
    const Param* p = find(name, AnimatorParamKind::Int, false, "GetInteger");
    return p != nullptr ? static_cast<int>(p->value) : 0;
}

// The number is held as a float, which is exact for whole numbers up to 16777216 in size.
void Animator::setInteger(std::string_view name, int value) {
    if (Param* p = find(name, AnimatorParamKind::Int, false, "SetInteger"))
        p->value = static_cast<float>(value);
}

float Animator::getFloat(std::string_view name) const {
    const Param* p = find(name, AnimatorParamKind::Float, false, "GetFloat");
    return p != nullptr ? p->value : 0.0f;
}

void Animator::setFloat(std::string_view name, float value) {
    if (Param* p = find(name, AnimatorParamKind::Float, false, "SetFloat")) p->value = value;
}

bool Animator::hasParameter(std::string_view name) const {
    return params_.contains(name);
}

// Gives no warning for a missing name, so it suits probing first. AnimationSystem does that each
// frame before setting "Speed", which would otherwise log a warning per frame for controllers
// without it.
std::optional<AnimatorParamKind> Animator::parameterKind(std::string_view name) const {
    auto it = params_.find(name);
    if (it == params_.end()) return std::nullopt;
    return it->second.kind;
}

// Does not check the kind: an unknown name or a parameter that is not a trigger gives 0.
int Animator::triggerCount(std::string_view name) const {
    auto it = params_.find(name);
    return it != params_.end() ? it->second.fired : 0;
}

float Animator::getLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        log::warning("{}: GetLayerWeight: layer {} does not exist ({} layers)", describe(), layer,
                     layerCount());
        return 0.0f;
    }
    return weights_[static_cast<std::size_t>(layer)];
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        log::warning("{}: SetLayerWeight: layer {} does not exist ({} layers)", describe(), layer,
                     layerCount());
        return;
    }
    // The weight is stored as given, with no clamping to 0..1.
    weights_[static_cast<std::size_t>(layer)] = weight;
}

void Animator::bind(ClassBuilder<Animator>& b) {
    // Assigning this field from data runs setController(), so it also resets parameters, weights
    // and layers.
    b.field("controller", &Self::controller, &Self::setController)
        .declares(kSetsController)
        .op("SetTrigger", [](Self& a, const std::string& name) { a.setTrigger(name); })
        .declares(kNamesTrigger)
        .op("ResetTrigger", [](Self& a, const std::string& name) { a.resetTrigger(name); })
        .declares(kNamesTrigger)
        .op("Play", [](Self& a, const std::string& state) { a.play(state); })
        .declares(kPlaysState)
        .property(LS_NAMED(layerCount))
        .property("state", [](const Self& a) { return std::string(a.currentState()); })
        .property("normalizedTime", [](const Self& a) { return a.normalizedTime(); });
}

}  // namespace ls
