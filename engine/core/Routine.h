#pragma once
// Routines: C++20 coroutines stepped once per frame by the RoutineScheduler.
//
//   Routine Blink(Light* l) { for (;;) { l->Toggle(); co_await Seconds{0.5f}; } }
//   Coroutine c = StartCoroutine(Blink(light));
//
// Waits: NextFrame, Seconds (game clock), RealSeconds (unscaled), WaitUntil, WaitWhile,
// another Routine (run as a child, stopped with its parent), a started Coroutine, or an
// AsyncOperation. A wait keeps its state in the suspended frame, so waiting never allocates.
//
// A routine stops when the component that hosts it (the one StartCoroutine was called on) is
// deactivated or destroyed, and so does a member routine of a component when that component
// is, wherever it is hosted: GameManager::I()->StartCoroutine(rig->CRMoveRoute()) ends with
// the rig or the game manager, whichever goes first. A lambda routine must not capture (its
// captures die with the closure when the call returns); it takes what it needs as parameters,
// which are copied into the routine:  [](Rig* rig) -> Routine { ... }(this).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

class Component;
class RoutineScheduler;
struct AsyncOperationState;

// Handle of a started routine (what StartCoroutine returns and StopCoroutine takes).
struct Coroutine {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(Coroutine, Coroutine) = default;
    // True while the routine has not finished, thrown or been stopped.
    bool IsRunning() const;
};

namespace detail {
// Whether T is the closure type of a lambda (the compilers name them "<lambda(...)>" and
// "(lambda at ...)"); used to refuse lambda routines that capture.
template <class T>
consteval bool IsLambda() {
    std::string_view name = __PRETTY_FUNCTION__;
    size_t at = name.find("T = ");
    if (at == std::string_view::npos) return false;
    name = name.substr(at + 4, name.size() - at - 5);  // the type, without the closing ']'
    return name.starts_with("(lambda at ") || (name.ends_with(")>") && name.find("<lambda(") != std::string_view::npos);
}
}  // namespace detail

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, Until, While, Routine, Async };

// Kept small: it lives in every routine's frame, and 10,000 frames should stay in cache.
struct WaitState {
    int64_t frame = 0;  // frame the wait began
    union {
        double until = 0;                         // Seconds / RealSeconds deadline
        const std::function<bool()>* predicate;   // Until / While; lives in the awaiter, in the frame
        const AsyncOperationState* async;         // Async
        struct {
            uint32_t index, generation;
        } routine;                                // Routine
    };
    WaitKind kind = WaitKind::None;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Coroutine self;
        const int64_t* frameClock = nullptr;  // the scheduler's frame number, for inline waits
        ObjectId subject;                     // the component a member routine belongs to
        std::exception_ptr error;

        promise_type() = default;
        // Handed the coroutine's parameters, `*this` first for a member function: a member
        // routine of a component records that component, so it stops with it too.
        template <class First, class... Rest>
        explicit promise_type(First& first, Rest&...) {
            using T = std::remove_cvref_t<First>;  // gcc 12 deduces a lambda's closure as a reference
            static_assert(!(std::is_class_v<T> && detail::IsLambda<T>() && !std::is_empty_v<T>),
                          "a lambda routine must not capture: its captures die when the call returns. Pass "
                          "what it needs as parameters ([](Rig* rig) -> Routine { ... }(this)), or make it a "
                          "member routine");
            if constexpr (std::is_base_of_v<Component, T>) subject = static_cast<const Object&>(first).GetInstanceID();
        }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // Awaiting a Routine starts it as a child of the awaiting routine, with the same owner.
    bool await_ready() const noexcept { return !_handle; }
    bool await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(_handle, {}); }
    // The component this routine is a member of (none for a free function or a lambda).
    ObjectId subject() const { return _handle ? _handle.promise().subject : ObjectId{}; }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

// Inline: the most frequent wait, and the engine is a shared library (no cross-library call).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        Routine::promise_type& p = h.promise();
        p.wait.kind = WaitKind::NextFrame;
        p.wait.frame = *p.frameClock;
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled by Time::timeScale; never ends at scale 0).
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits `seconds` of unscaled time.
struct RealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Every wait lasts at least until the next frame; then the predicate is checked each frame.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waiting on a routine started elsewhere (it is not stopped with the waiter).
struct CoroutineAwaiter {
    Coroutine target;
    bool await_ready() const noexcept { return !target.IsRunning(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline CoroutineAwaiter operator co_await(Coroutine c) { return {c}; }

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    Coroutine Start(Routine routine, Component* owner);
    // With an owner, stops the routine only if that component owns it.
    void Stop(Coroutine routine, const Component* onlyOwner = nullptr);
    void StopAll(const Component* owner);
    // The routines `c` hosts and the member routines of `c` hosted anywhere (its object is
    // deactivated or it is destroyed).
    void StopAllTiedTo(const Component* c);
    // The clock the waits measure against; set at the start of every frame.
    void SetClock(int64_t frame, double time, double unscaledTime);
    // Resumes every routine whose wait is over. A wait begun this frame is over next frame
    // at the earliest, so routines started during the pass are not resumed by it.
    void Tick();

    bool IsRunning(Coroutine routine) const;
    size_t RunningCount() const;

    // The scheduler of the current world (routines find it when they suspend).
    static RoutineScheduler* Current();
    static void SetCurrent(RoutineScheduler* scheduler);

    // Used by the awaiters.
    int64_t frame() const { return _frame; }
    double time() const { return _time; }
    double unscaledTime() const { return _unscaledTime; }
    bool StartChild(Routine::Handle child, Routine::Handle parent);

private:
    struct Entry;
    Entry* Lookup(Coroutine c);
    const Entry* Lookup(Coroutine c) const;
    Coroutine Add(Routine::Handle handle, ObjectId owner);
    // Resumes one routine; when it ends, wakes (or fails) the routine waiting on it.
    void Resume(uint32_t index);
    void Ended(uint32_t index);  // after a resume that finished, threw or was stopped
    void DestroyDeferred();
    void Finish(uint32_t index, bool failed);
    void Uncount(const Entry& e);
    bool WaitOver(const WaitState& wait) const;

    struct Impl;
    std::unique_ptr<Impl> _impl;
    int64_t _frame = 0;
    double _time = 0, _unscaledTime = 0;
};

}  // namespace engine
