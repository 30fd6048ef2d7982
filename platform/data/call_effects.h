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
struct TimelineAsset;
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
    // Or the value acted with read from the target (the entry of a list field it picks).
    Value (*argOf)(const Object& target) = nullptr;
    // Where `on` reads a reference that calls can change: the effect those calls declare on the
    // target's object, their argument the object they put there. The effect then acts on each
    // object the reference may hold, the scene's and every one put there, in any order.
    std::string onAnyPutBy;
    // Or the objects acted on, all of them, instead of `on` (each entry of a list field).
    std::vector<GameObject*> (*onEach)(const Object& target) = nullptr;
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

template <class Member>
struct ClassOfMember;
template <class C, class T>
struct ClassOfMember<T C::*> {
    using type = C;
};

// An OpEffect's `on` for the object a reference field of the target names:
// `.hookEffect(kSetsBool, &onField<&Self::Door>, "open")`.
template <auto Field>
GameObject* onField(const Object& target) {
    using C = typename ClassOfMember<decltype(Field)>::type;
    return objectOf(static_cast<const C&>(target).*Field);
}

// One effect of one call in the data.
struct CallEffect {
    std::string_view what;
    GameObject* on = nullptr;  // null when the declaration found no object (an unset field)
    Value arg;                 // an asset as the asset itself (assetPtr), when the call named one
    std::string call;          // "Type.op", for messages
    DataSpot place;            // the call: file, line and JSON pointer
    // When another call put `on` where the effect reads it (OpEffect::onAnyPutBy), that call's
    // "FILE:LINE", for messages; empty for the scene's own object.
    std::string putBy;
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

// A timeline under check and the scenes it may play in, where its paths resolve: a catalog
// timeline in every scene but those whose own one of that name shadows it, a scene's own
// timeline in that scene alone.
struct TimelineUnderCheck {
    std::string_view name;
    const TimelineAsset* timeline = nullptr;
    std::vector<const Scene*> scenes;
    const AssetSet* sceneAssets = nullptr;  // the scene's own section, for a scene's own timeline
    std::string where;                      // "any scene", or "scenes/X.json", for messages
};
// `sceneAssets` runs beside `scenes` (null for a scene without an assets section).
std::vector<TimelineUnderCheck> timelinesUnderCheck(const AssetSet& catalog,
                                                    const std::vector<const Scene*>& scenes,
                                                    const std::vector<const AssetSet*>& sceneAssets,
                                                    const std::vector<std::string>& sceneFiles);

// The calls of every timeline signal whose operations declare effects, their targets found in
// the first of the timeline's scenes that has them, as when the timeline plays there. Calls
// whose form or target is wrong are skipped: the timeline checks report those.
std::vector<CheckedCall> signalCalls(const std::vector<TimelineUnderCheck>& timelines,
                                     const Registry& registry, const CallContext& ctx);

// " on /Car (put there by FILE:LINE)" for an effect on an object another call put in place, else
// "".
std::string putThere(const CallEffect& effect);

// The effects the calls' operations declare, in the calls' order (an effect acting on whatever
// a reference may hold once for each object it may hold).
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
    std::vector<std::string> sceneFiles;        // each scene's file, as messages name it
    std::vector<TimelineUnderCheck> timelines;  // the catalog's, then the scenes' own
    std::vector<CallEffect> effects;            // of the scenes' event lists, then timeline signals
};

}  // namespace ls
