/*
 * Runs coroutine routines and delayed calls on behalf of components, driven by the frame clock.
 * start() moves a coroutine into a slot and runs its first step; an awaiter then queues that slot,
 * and resumeDue() resumes it until it ends, fails or is stopped, when finish() frees the slot.
 * Delayed calls use a similar pool and a queue that runDueInvokes() drains. Queue entries carry
 * their slot's generation, which rises when the slot is freed, so leftover entries are skipped
 * instead of searched for. Each owner's id lists must change in step with the slots.
 */
#include "platform/core/routine.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/guarded.h"
#include "platform/core/log.h"

namespace ls {

namespace {

// Game time is a sum of float frame times: compare due times with a little slack.
constexpr double kDueSlack = 1e-6;
// Waits this short are "next frame".
constexpr float kShortestWait = 1e-5f;

std::string describeError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Fills the gap with the last element instead of shifting the rest, so the order of `v` is not
// kept.
template <typename T>
void eraseValue(std::vector<T>& v, const T& value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // Only a coroutine that was never handed over is destroyed here, since release() leaves the
    // handle null.
    if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    // The scheduler and slot come from the promise, where start() puts them, so a routine can wait
    // only once it was started that way.
    h.promise().scheduler->scheduleWait(h.promise().slot, seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->scheduleNextFrame(h.promise().slot);
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& s : slots_) {
        if (s.handle) s.handle.destroy();
    }
}

std::uint32_t RoutineScheduler::allocSlot() {
    if (!freeSlots_.empty()) {
        std::uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    slots_.emplace_back();
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

RoutineId RoutineScheduler::start(Component& owner, std::string_view name, Routine routine) {
    Routine::Handle h = routine.release();
    // The id {0, 0} matches no slot, because generations start at 1.
    if (!h) return {};
    std::uint32_t slot = allocSlot();
    Slot& s = slots_[slot];
    s.handle = h;
    s.owner = &owner;
    s.name.assign(name);
    s.running = false;
    s.cancelled = false;
    h.promise().scheduler = this;
    h.promise().slot = slot;
    RoutineId id{slot, s.generation};
    // Registered before its first step, so an owner deactivated during that step ends it.
    owner.routines_.push_back(id);
    ++running_;
    // The first step may already end the routine, in which case the returned id is stale.
    resume(slot);
    return id;
}

void RoutineScheduler::resume(std::uint32_t slot) {
    Routine::Handle h = slots_[slot].handle;
    slots_[slot].running = true;
    h.resume();  // may start other routines: slots_ can grow, so no reference is held across
    Slot& s = slots_[slot];
    s.running = false;
    if (h.promise().error) {
        // Logged before finish(), which clears the name and the owner used in the message.
        log::error("error in routine {} of {}: {}", s.name.empty() ? "(unnamed)" : s.name,
                   s.owner->describe(), describeError(h.promise().error));
        finish(slot);
        return;
    }
    // The final suspend keeps an ended coroutine's frame alive, so done() can be read here and
    // finish() must destroy it.
    if (h.done() || s.cancelled) finish(slot);
}

void RoutineScheduler::finish(std::uint32_t slot) {
    Slot& s = slots_[slot];
    RoutineId id{slot, s.generation};
    eraseValue(s.owner->routines_, id);
    s.handle.destroy();
    s.handle = {};
    s.owner = nullptr;
    s.name.clear();
    s.cancelled = false;
    ++s.generation;  // queued waits of this slot turn stale
    freeSlots_.push_back(slot);
    --running_;
}

void RoutineScheduler::stop(RoutineId id) {
    if (!isRunning(id)) return;
    Slot& s = slots_[id.slot];
    if (s.running) {
        // A coroutine cannot be destroyed in the middle of its step, so it is only marked;
        // resume() finishes it when the step returns. Until then the waits it asks for are not
        // queued, and isRunning() already says false.
        s.cancelled = true;
    } else {
        finish(id.slot);
    }
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    return id.slot < slots_.size() && slots_[id.slot].generation == id.generation &&
           slots_[id.slot].handle && !slots_[id.slot].cancelled;
}

// The generation is not compared, so use this only with an id that isRunning() accepts. The
// reference points into slots_ and does not outlast its growth.
const std::string& RoutineScheduler::nameOf(RoutineId id) const {
    return slots_[id.slot].name;
}

void RoutineScheduler::scheduleWait(std::uint32_t slot, float seconds) {
    // Zero and negative waits also take this path.
    if (seconds <= kShortestWait) {
        scheduleNextFrame(slot);
        return;
    }
    const Slot& s = slots_[slot];
    if (s.cancelled) return;
    // seq_ breaks ties, so waits due at the same time end in the order they began. A 2.5 second
    // wait begun at 10.0 is due at 12.5 and goes to farWaits_, to move over once the clock reaches
    // 11.5.
    Due due{now_ + static_cast<double>(seconds), seq_++, slot, s.generation};
    (seconds <= kHorizon ? waits_ : farWaits_).push(due);
}

void RoutineScheduler::scheduleNextFrame(std::uint32_t slot) {
    const Slot& s = slots_[slot];
    if (s.cancelled) return;
    nextFrame_.push_back({now_, seq_++, slot, s.generation, frame_});
}

void RoutineScheduler::resumeDue(double now, std::int64_t frame) {
    setClock(now, frame);
    resumingNow_.clear();
    // Done before waits_ is drained, so that after a long frame a far wait that is already due
    // still resumes in this call.
    while (!farWaits_.empty() && farWaits_.top().time <= now + kHorizon) {
        waits_.push(farWaits_.top());
        farWaits_.pop();
    }
    while (!waits_.empty() && waits_.top().time <= now + kDueSlack) {
        resumingNow_.push_back(waits_.top());
        waits_.pop();
    }
    // Both runs are sorted; merge them so routines resume in the order their waits ended.
    // Next-frame waits begun earlier in this frame (in a start hook, a click) stay for the next.
    auto middle = static_cast<std::ptrdiff_t>(resumingNow_.size());
    // Compacts in place: `kept` never passes the element being read, so no unread entry is
    // overwritten.
    std::size_t kept = 0;
    for (const Due& d : nextFrame_) {
        if (d.frame == frame) {
            nextFrame_[kept++] = d;
        } else {
            resumingNow_.push_back(d);
        }
    }
    nextFrame_.resize(kept);
    std::inplace_merge(resumingNow_.begin(), resumingNow_.begin() + middle, resumingNow_.end(),
                       [](const Due& a, const Due& b) { return b > a; });
    // Index loop: routines resumed here may schedule into nextFrame_, never into this batch.
    for (std::size_t i = 0; i < resumingNow_.size(); ++i) {
        const Due& due = resumingNow_[i];
        const Slot& s = slots_[due.slot];
        // A routine resumed earlier in this batch may have stopped this one, and its slot may even
        // hold a new routine.
        if (s.generation != due.generation || !s.handle) continue;
        resume(due.slot);
    }
    resumingNow_.clear();
}

std::uint32_t RoutineScheduler::invoke(Component& owner, std::string_view name, double due,
                                       std::function<void()> call) {
    std::uint32_t id;
    if (!freeInvokes_.empty()) {
        id = freeInvokes_.back();
        freeInvokes_.pop_back();
    } else {
        invokes_.emplace_back();
        id = static_cast<std::uint32_t>(invokes_.size() - 1);
    }
    Invoke& inv = invokes_[id];
    inv.owner = &owner;
    inv.name.assign(name);
    inv.call = std::move(call);
    inv.pending = true;
    // Lets runDueInvokes() hold the call back for a later frame, even with a due time already
    // past.
    inv.frame = frame_;
    invokeQueue_.push({due, seq_++, id, inv.generation});
    owner.invokes_.push_back(id);
    return id;
}

// Clearing the call releases what it captured at once; its queue entry stays until it comes due
// and is dropped there. Ids are reused slot numbers, so drop an id once its call has run or been
// cancelled.
void RoutineScheduler::cancelInvoke(std::uint32_t id) {
    if (id >= invokes_.size() || !invokes_[id].pending) return;
    Invoke& inv = invokes_[id];
    eraseValue(inv.owner->invokes_, id);
    inv.pending = false;
    inv.owner = nullptr;
    inv.call = nullptr;
    ++inv.generation;
    freeInvokes_.push_back(id);
}

bool RoutineScheduler::isInvokePending(std::uint32_t id) const {
    return id < invokes_.size() && invokes_[id].pending;
}

const std::string& RoutineScheduler::invokeName(std::uint32_t id) const {
    return invokes_[id].name;
}

void RoutineScheduler::runDueInvokes(double now, std::int64_t frame) {
    setClock(now, frame);
    std::vector<Due> due;
    std::vector<Due> notYet;
    while (!invokeQueue_.empty() && invokeQueue_.top().time <= now + kDueSlack) {
        const Due& d = invokeQueue_.top();
        if (invokes_[d.slot].generation == d.generation && invokes_[d.slot].pending) {
            (invokes_[d.slot].frame == frame ? notYet : due).push_back(d);
        }
        invokeQueue_.pop();
    }
    // Put back only after the loop: pushed back inside it, they would come straight to the top
    // again and it would never end. They keep their time and sequence number, hence their place.
    for (const Due& d : notYet) invokeQueue_.push(d);
    for (const Due& d : due) {
        // Checked again because an earlier call in this batch may have cancelled this one.
        if (invokes_[d.slot].generation != d.generation || !invokes_[d.slot].pending) continue;
        Invoke& inv = invokes_[d.slot];
        // Everything needed is moved out and the slot freed before the call runs, since the call
        // may schedule others that reuse this slot or make invokes_ grow.
        std::function<void()> call = std::move(inv.call);
        std::string name = std::move(inv.name);
        Component* owner = inv.owner;
        eraseValue(owner->invokes_, d.slot);
        inv.pending = false;
        inv.owner = nullptr;
        ++inv.generation;
        freeInvokes_.push_back(d.slot);
        logErrors(call, [&] {
            return fmt::format("error in delayed call {} of {}", name, owner->describe());
        });
    }
}

}  // namespace ls
