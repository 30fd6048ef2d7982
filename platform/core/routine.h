#pragma once
// Resumable routines on C++20 coroutines. A routine is a member coroutine returning `Routine`:
//
//     Routine CountDown() {
//         label->setText("3");
//         co_await wait(1.0f);     // scaled seconds; resumes in a later frame, never this one
//         co_await nextFrame();
//     }
//     ...
//     startRoutine("CountDown", CountDown());
//
// Waiting routines sit in a timer queue: they cost nothing per frame until due.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

class Component;
class RoutineScheduler;

// Names one started routine; stale once it ends.
struct RoutineId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool operator==(const RoutineId&) const = default;
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) {
    return {seconds};
}
inline NextFrame nextFrame() {
    return {};
}

// Owns every running routine and the delayed calls; driven by the World's frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Registers the routine with its owner, then runs its first step.
    RoutineId start(Component& owner, std::string_view name, Routine routine);
    // Ends a routine without running its remaining steps (safe from inside its own step).
    void stop(RoutineId id);
    bool isRunning(RoutineId id) const;
    const std::string& nameOf(RoutineId id) const;

    // Resumes every routine whose wait is over, in due order.
    void resumeDue(double now, std::int64_t frame);

    // Delayed calls.
    std::uint32_t invoke(Component& owner, std::string_view name, double due,
                         std::function<void()> call);
    void cancelInvoke(std::uint32_t id);
    bool isInvokePending(std::uint32_t id) const;
    const std::string& invokeName(std::uint32_t id) const;
    void runDueInvokes(double now, std::int64_t frame);

    std::size_t runningCount() const { return running_; }

    // Called by the awaiters.
    void scheduleWait(std::uint32_t slot, float seconds);
    void scheduleNextFrame(std::uint32_t slot);

    // The frame clock the awaiters read.
    void setClock(double now, std::int64_t frame) {
        now_ = now;
        frame_ = frame;
    }

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::string name;
        std::uint32_t generation = 1;
        bool running = false;    // inside a step right now
        bool cancelled = false;  // stopped while running: destroyed when the step returns
    };
    struct Due {
        double time;
        std::uint64_t seq;
        std::uint32_t slot;
        std::uint32_t generation;
        std::int64_t frame = 0;  // the frame that scheduled it
        bool operator>(const Due& o) const { return time != o.time ? time > o.time : seq > o.seq; }
    };
    struct Invoke {
        Component* owner = nullptr;
        std::string name;
        std::function<void()> call;
        std::int64_t frame = 0;  // the frame that scheduled it: never run in that frame
        std::uint32_t generation = 1;
        bool pending = false;
    };

    void resume(std::uint32_t slot);
    void finish(std::uint32_t slot);
    std::uint32_t allocSlot();

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    // Waits ending within kHorizon sit in `waits_`; later ones wait in `farWaits_` and move over
    // as their time nears, so routines waiting long cost nothing to the ones that are due.
    static constexpr double kHorizon = 1.0;
    std::priority_queue<Due, std::vector<Due>, std::greater<>> waits_;
    std::priority_queue<Due, std::vector<Due>, std::greater<>> farWaits_;
    std::vector<Due> nextFrame_;
    std::vector<Due> resumingNow_;
    std::vector<Invoke> invokes_;
    std::vector<std::uint32_t> freeInvokes_;
    std::priority_queue<Due, std::vector<Due>, std::greater<>> invokeQueue_;
    std::uint64_t seq_ = 0;
    std::size_t running_ = 0;
    double now_ = 0.0;
    std::int64_t frame_ = 0;
};

}  // namespace ls
