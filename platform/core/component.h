#pragma once
// A behaviour attached to a GameObject. The World calls its hooks at fixed moments:
//   awake      once, the first time its object is active in hierarchy
//   onEnable   after awake and every time it becomes active-and-enabled again
//   start      once, in the first frame it is active and enabled, before its first update
//   update / lateUpdate / onGui   every frame while active and enabled
//   onDisable  every time it stops being active-and-enabled (also when destroyed)
//   onDestroy  when it or its object is destroyed, if it was ever awake
// Hooks are public overrides. Per-frame hooks cost nothing for classes that do not override them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/contact.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace ls {

class GameObject;
class Transform;
class World;

enum HookBits : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookGui = 1u << 2,
    kListedByWorld = 1u << 3,  // the class asked the World to list its enabled instances
};

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    // The class name used in logs and scene files ("Slider", "GameManager").
    std::string_view typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledState_; }
    bool isDestroyed() const { return destroyed_; }
    bool hasStarted() const { return started_; }

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGui() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Physics contacts, delivered after each physics step: the 3D hooks with the other collider
    // and its body, the 2D ones (which have no bodies) with the other collider's object.
    virtual void onTriggerEnter(const Contact& /*other*/) {}
    virtual void onTriggerExit(const Contact& /*other*/) {}
    virtual void onCollisionEnter(const Contact& /*other*/) {}
    virtual void onTriggerStay2D(GameObject& /*other*/) {}
    virtual void onTriggerExit2D(GameObject& /*other*/) {}

    // Resumable routines: the first step runs at once, inside this call. A routine ends, without
    // its remaining steps, when this object stops being active in hierarchy or is destroyed.
    RoutineId startRoutine(Routine routine) { return startRoutine({}, std::move(routine)); }
    RoutineId startRoutine(std::string_view name, Routine routine);
    void stopRoutine(std::string_view name);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;
    // The names of this component's running routines, oldest first ("" for unnamed ones).
    std::vector<std::string> runningRoutines() const;

    // Delayed calls by name: `call` runs after `delay` scaled seconds, never in this frame.
    void invoke(std::string_view name, float delay, std::function<void()> call);
    void cancelInvoke(std::string_view name);
    void cancelAllInvokes();
    bool isInvoking(std::string_view name) const;

    // "/Parent/Child (Type)" for log lines.
    std::string describe() const;

protected:
    Component() = default;

private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;
    template <typename T>
    friend std::uint32_t hookMaskOf();

    GameObject* object_ = nullptr;
    std::string_view typeName_;
    std::uint32_t hooks_ = 0;
    std::uint64_t creationOrder_ = 0;
    bool enabled_ = true;        // the flag a scene or code sets
    bool created_ = false;       // awake has run
    bool enabledState_ = false;  // onEnable ran and no onDisable since
    bool started_ = false;
    bool destroyed_ = false;
    // Slots in the World's hook lists, or -1.
    std::int32_t pendingStartSlot_ = -1;
    std::int32_t updateSlot_ = -1;
    std::int32_t lateUpdateSlot_ = -1;
    std::int32_t guiSlot_ = -1;
    std::int32_t listedSlot_ = -1;
    std::vector<RoutineId> routines_;
    std::vector<std::uint32_t> invokes_;
};

// A class found often by type (the camera that draws, the stick that steers) declares
//     static constexpr bool kListedByWorld = true;
// and the World keeps its active-and-enabled instances at hand (World::forEachListed), so
// finding one costs their number, not a walk over every object.
template <typename T>
constexpr bool listedByWorld() {
    if constexpr (requires { T::kListedByWorld; }) {
        return T::kListedByWorld;
    } else {
        return false;
    }
}

// Which per-frame hooks T overrides: decided at compile time from the member's type.
template <typename T>
std::uint32_t hookMaskOf() {
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        mask |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGui), void (Component::*)()>) mask |= kHookGui;
    if constexpr (listedByWorld<T>()) mask |= kListedByWorld;
    return mask;
}

// The readable name of a class: its unqualified C++ name.
std::string_view internTypeName(const char* mangled);

template <typename T>
std::string_view componentTypeName() {
    static const std::string_view name = internTypeName(typeid(T).name());
    return name;
}

}  // namespace ls
