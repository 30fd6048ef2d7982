#pragma once
// An animator: the parameters and layer weights of an animator controller, the state that the
// desktop's animation and the scenarios read. Parameters start at the controller's defaults;
// swapping the controller starts its parameters and weights afresh. A name the controller does
// not have, or a parameter of another kind, writes a warning and changes nothing.
//
// There is no state machine here, so nothing consumes a trigger: it stays set until
// resetTrigger (or a controller swap), and triggerCount tells how often it was fired.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/data/assets.h"
#include "platform/data/bind.h"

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

    AssetRef<AnimatorController> controller_;
    std::map<std::string, Param, std::less<>> params_;
    std::vector<float> weights_{1.0f};
};

const char* animatorParamKindName(AnimatorParamKind kind);

}  // namespace ls
