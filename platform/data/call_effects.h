#pragma once
// What event calls will do, declared by their operations so that `lifesim check` can follow
// calls it cannot run. Event lists are bound as closures; an operation that wants its calls
// checked says, beside its binding, what a call does to which object with which value:
//
//     b.op(LS_NAMED(ChangeAnimator)).declares(kSetsController);        // on its own object
//     b.op("TriggerIdle", ...).declares(kFiresTrigger, &animatorObject, "idleTrigger");
//
// An effect is named in the terms of the class that has it ("Animator.controller": sets the
// controller of the Animator on that object to the asset), so one check serves every operation
// that declares it. Checks registered with Registry::addContentCheck read the effects of every
// call of every scene and timeline signal (ContentUnderCheck).

#include <string>
#include <string_view>
#include <vector>

#include "platform/data/animation_assets.h"
#include "platform/data/value.h"

namespace ls {

class AssetSet;
class Scene;
struct CallContext;
struct DataError;
struct OpInfo;
class Registry;

// An operation's declaration of one thing its calls do.
struct OpEffect {
    std::string what;
    // The object acted on, from the call's target (a component, or a GameObject); null: the
    // target's own object. Read once every object is bound, so it may go through a field.
    GameObject* (*on)(const Object& target) = nullptr;
    // The value acted with; none: the call's argument.
    Value arg;
};

// The object a reference field names, for an OpEffect's `on`; null when it is unset or gone.
inline GameObject* objectOf(const Ref<GameObject>& ref) {
    return ref.get();
}
template <class C>
GameObject* objectOf(const Ref<C>& ref) {
    C* c = ref.get();
    return c != nullptr ? &c->gameObject() : nullptr;
}

// One effect of one call in the data.
struct CallEffect {
    std::string_view what;
    GameObject* on = nullptr;  // null when the declaration found no object (an unset field)
    Value arg;                 // an asset as the asset itself (assetPtr), when the call named one
    std::string call;          // "Type.op", for messages
    DataSpot place;            // the call: file, line and JSON pointer
};

// A call bound while checking (or a component whose class declares what its hooks do), kept
// until every object is bound.
struct CheckedCall {
    const std::vector<OpEffect>* effects = nullptr;  // the operation's, or the class's hooks'
    Object* target = nullptr;      // the component (or the object) the call goes to
    GameObject* object = nullptr;  // its object
    Value arg;
    std::string call;
    DataSpot place;
};

// A call's argument as its effects see it: an asset the call names, as the asset itself.
Value declaredArg(const OpInfo& op, const Value& arg, const CallContext& ctx);

// The calls of every timeline signal in `catalog` whose operations declare effects, their targets
// found in the first of `scenes` that has them, as when the timeline plays there. Calls whose
// form or target is wrong are skipped: the timeline checks report those.
std::vector<CheckedCall> signalCalls(const AssetSet& catalog,
                                     const std::vector<const Scene*>& scenes,
                                     const Registry& registry, const CallContext& ctx);

// The effects the calls' operations declare, in the calls' order.
std::vector<CallEffect> effectsOf(const std::vector<CheckedCall>& calls);

// Those named `what`.
std::vector<const CallEffect*> effectsNamed(const std::vector<CallEffect>& effects,
                                            std::string_view what);

// Appends `errors` to `out` one per place in the data, in file and line order: a place many
// objects reach (a clip many characters play, a call in a prefab used many times) is named once,
// for the first of them, with " (and below 2 more animators)" (`how` "below", `what` "animator").
void onePerPlace(std::vector<DataError> errors, std::string_view how, std::string_view what,
                 std::vector<DataError>& out);

// What a check of content sees once every scene is built and bound.
struct ContentUnderCheck {
    const AssetSet* catalog = nullptr;
    std::vector<const Scene*> scenes;
    std::vector<std::string> sceneFiles;  // each scene's file, as messages name it
    std::vector<CallEffect> effects;      // of the scenes' event lists, then timeline signals
};

}  // namespace ls
