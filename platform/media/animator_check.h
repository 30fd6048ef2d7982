#pragma once
// What `lifesim check` asks of animators: the parts every controller an Animator may run names
// (the scene's and each one an event call swaps in), and that every parameter, state and layer
// an event call names is one each of those controllers has.
//
// Operations that act on an Animator declare it with these effects (call_effects.h), each on the
// object whose Animator it acts on:
//   kSetsController  sets its controller to the argument, a controller asset
//   kSetsBool        sets the bool parameter the argument names
//   kNamesTrigger    fires (or resets) the trigger the argument names
//   kPlaysState      plays the state of layer 0 the argument names
//   kSetsLayerWeight sets the weight of the layer the argument numbers

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/call_effects.h"

namespace ls {

class GameObject;
struct AnimatorController;
struct DataError;

inline constexpr std::string_view kSetsController = "Animator.controller";
inline constexpr std::string_view kSetsBool = "Animator.bool";
inline constexpr std::string_view kNamesTrigger = "Animator.trigger";
inline constexpr std::string_view kPlaysState = "Animator.state";
inline constexpr std::string_view kSetsLayerWeight = "Animator.layerWeight";

// A controller an Animator may run, and the call that swaps it in (null: the scene gives it).
struct MayRun {
    const AnimatorController* controller = nullptr;
    const CallEffect* swap = nullptr;
};

// Every controller the Animator of `object` may run: the one it has, then those calls swap in.
std::vector<MayRun> controllersOf(const ContentUnderCheck& content, const GameObject& object);

// " (swapped in by FILE:LINE)" for a swapped-in controller, "" for the scene's own.
std::string swappedIn(const MayRun& run);

// Parts below every animator for every controller it may run (a missing one at the clip track
// or mask for the scene's own controller, at the swapping call for one swapped in), and the
// parameters, states and layers event calls name.
void checkAnimatorControllers(const ContentUnderCheck& content, std::vector<DataError>& errors);

}  // namespace ls
