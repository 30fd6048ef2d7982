/*
 * Connects a component to its object and its World: the enabled flag, resumable routines, delayed
 * calls and the readable type name. The component keeps only ids in routines_ and invokes_; the
 * World's scheduler runs the work and knows its names, so starting, stopping and querying go
 * through it. Methods that stop or cancel by list walk a copy of the ids, since the scheduler may
 * edit the original meanwhile.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace ls {

// The returned view points into a static set, so it stays valid until program exit; a set never
// moves its elements when others are inserted, and equal names share one entry. A name that cannot
// be demangled is used in its raw form.
std::string_view internTypeName(const char* mangled) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> names;
    int status = 0;
    // The demangler allocates its result with malloc, so it has to be released with free and not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 ? demangled.get() : mangled;
    // Keep the unqualified name: "ls::Slider" -> "Slider".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    // Only the shared set needs the lock; the work above uses locals.
    std::lock_guard lock(mutex);
    return *names.insert(std::move(name)).first;
}

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}

std::string Component::describe() const {
    return object_->path() + " (" + std::string(typeName_) + ")";
}

// enabled_ is the requested flag, enabledState_ is what the World has acted on. Enabling a
// component on an inactive object therefore changes just the flag, and onEnable waits until the
// object becomes active.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (destroyed_) return;
    World& w = world();
    if (enabled) {
        // created_ is checked because onEnable must not come before awake.
        if (created_ && object_->activeInHierarchy() && !enabledState_) w.enableComponent(*this);
    } else if (enabledState_) {
        w.disableComponent(*this);
    }
}

// A refused start returns a default RoutineId and hands nothing to the scheduler.
RoutineId Component::startRoutine(std::string_view name, Routine routine) {
    if (destroyed_ || !object_->activeInHierarchy()) {
        log::warning("routine {} not started: {} is inactive", name.empty() ? "(unnamed)" : name,
                     describe());
        return {};
    }
    return world().routines().start(*this, name, std::move(routine));
}

void Component::stopRoutine(std::string_view name) {
    RoutineScheduler& r = world().routines();
    // Copy: stopping edits routines_.
    std::vector<RoutineId> ids = routines_;
    // Names need not be unique: every running routine with this name is stopped, and an empty name
    // matches the unnamed ones.
    for (RoutineId id : ids) {
        if (r.isRunning(id) && r.nameOf(id) == name) r.stop(id);
    }
}

// An id missing from this component's own list is ignored, so one component cannot stop another's
// routine this way.
void Component::stopRoutine(RoutineId id) {
    if (std::find(routines_.begin(), routines_.end(), id) != routines_.end())
        world().routines().stop(id);
}

void Component::stopAllRoutines() {
    RoutineScheduler& r = world().routines();
    std::vector<RoutineId> ids = routines_;
    for (RoutineId id : ids) r.stop(id);
}

bool Component::isRoutineRunning(std::string_view name) const {
    const RoutineScheduler& r = object_->world().routines();
    for (RoutineId id : routines_) {
        if (r.isRunning(id) && r.nameOf(id) == name) return true;
    }
    return false;
}

std::vector<std::string> Component::runningRoutines() const {
    std::vector<std::string> names;
    const RoutineScheduler& r = object_->world().routines();
    for (RoutineId id : routines_) {
        if (r.isRunning(id)) names.push_back(r.nameOf(id));
    }
    return names;
}

// The due time is absolute: a delay of 1.5 requested at time 12.0 falls due at 13.5. Unlike
// startRoutine, this accepts a component whose object is inactive.
void Component::invoke(std::string_view name, float delay, std::function<void()> call) {
    if (destroyed_) return;
    World& w = world();
    w.routines().invoke(*this, name, w.time().time + static_cast<double>(delay), std::move(call));
}

void Component::cancelInvoke(std::string_view name) {
    RoutineScheduler& r = world().routines();
    std::vector<std::uint32_t> ids = invokes_;
    for (std::uint32_t id : ids) {
        if (r.invokeName(id) == name) r.cancelInvoke(id);
    }
}

void Component::cancelAllInvokes() {
    RoutineScheduler& r = world().routines();
    std::vector<std::uint32_t> ids = invokes_;
    for (std::uint32_t id : ids) r.cancelInvoke(id);
}

bool Component::isInvoking(std::string_view name) const {
    const RoutineScheduler& r = object_->world().routines();
    for (std::uint32_t id : invokes_) {
        if (r.invokeName(id) == name) return true;
    }
    return false;
}

}  // namespace ls
