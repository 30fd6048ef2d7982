#pragma once
// Reads the animation kinds of asset files (clips; the layers and states of animator
// controllers) and checks what they name: states, parameters and clips (the parts they name
// are looked up below animators by platform/media/animator_check.h).

#include <nlohmann/json.hpp>

#include <string>

#include "platform/data/assets.h"
#include "platform/data/source.h"

namespace ls {

// A clip at `pointer`; null (errors in `errors`) when it is not sound.
AssetRef<AnimationClip> readAnimationClip(const SourceFile& file, ErrorSink& errors,
                                          const std::string& name, const nlohmann::json& j,
                                          const std::string& pointer);

// A controller's "layers" array into `into` (its parameters read already): states, transitions
// and masks, with every state, parameter and condition they name checked. False on errors.
bool readAnimatorLayers(const SourceFile& file, ErrorSink& errors, const nlohmann::json& layers,
                        const std::string& pointer, AnimatorController& into);

// Gives every state of `own`'s controllers its clip, found in `own` or in `fallback` (the
// catalog); an error for each clip that is in neither.
void linkAnimatorClips(AssetSet& own, const AssetSet* fallback, ErrorSink& errors);

}  // namespace ls
