#pragma once
// Reads the animation kinds of asset files (clips; the layers and states of animator
// controllers) and checks what they name: parts, states, parameters and clips.

#include <nlohmann/json.hpp>

#include <string>

#include "platform/data/assets.h"
#include "platform/data/source.h"

namespace ls {

class GameObject;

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

// The parts a controller's clips and masks name, looked up below `object` (the animator's); one
// error per part that is not there, at the clip track or mask entry naming it. `where` (the scene
// file) ends the message.
void checkAnimatorParts(const AnimatorController& controller, const GameObject& object,
                        const std::string& where, ErrorSink& errors);

}  // namespace ls
