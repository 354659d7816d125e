#pragma once
// Owns and steps every tween: a pool of fixed slots (the timing and stepper state a step
// reads) beside their callbacks, ids and path points (touched only when used). Steady state
// allocates nothing: a started tween takes a recycled slot and a step only writes values.
// Starting allocates only when the pool or the active list grows (Reserve() avoids both),
// when a callback's std::function needs the heap (a lambda capturing more than two pointers),
// or when a string id is longer than the small-string buffer. A path, shake or punch builds
// its point table in storage its slot keeps, so only the first such tween in a slot (or a
// longer path than it held) allocates, on its first step.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSteppers.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class TweenManager {
public:
    // The newest manager becomes Current(); destroying it restores the one before.
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Where the shortcuts (Tweens::Move ...) start their tweens; null when there is none.
    static TweenManager* Current();
    static void SetCurrent(TweenManager* manager);

    // Steps every tween that was active when the call began, once; tweens started during the
    // pass (from callbacks) are first stepped by the next call. Tweens on unscaled time use
    // unscaledDt. A tween whose watched target was destroyed is dropped without callbacks.
    void Update(float scaledDt, float unscaledDt);

    // Each returns how many tweens it killed. complete = true sends them to their end first
    // (OnComplete fires) unless they loop forever. Only tweens active when the call began.
    int Kill(const void* target, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillById(int id, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const void* target) const;  // paused and delayed tweens count
    // Tweens neither finished nor killed (paused and delayed ones included).
    int ActiveCount() const { return _live; }

    // Grows the pool to hold `count` tweens, so that starting them allocates nothing.
    void Reserve(int count);

    // The building block of the shortcuts: a tween of `stepper` over `duration` seconds that
    // is first stepped by the next Update. `points` seeds the path waypoints.
    Tween Start(const Stepper& stepper, float duration, TweenTarget target, AnyAccessor accessor = {},
                std::span<const Vector3> points = {});

private:
    friend class Tween;

    enum class State : uint8_t { Free, Live, Dead };

    // Keeps the manager marked busy (no Compact) while user code runs outside Update.
    struct Busy {
        explicit Busy(int& depth) : depth(depth) { ++depth; }
        ~Busy() { --depth; }
        int& depth;
    };

    // What a tween reads when it starts, not on every step.
    struct Setup {
        float delay = 0;  // seconds still to wait before the start
        float speed = 0;  // speed-based: units per second; the duration is set on capture
        bool speedBased = false, relative = false, from = false, captured = false;
    };

    struct Extras {
        std::function<void()> onStart, onUpdate, onComplete, onKill;
        std::function<float(float)> curve;
        StepperData data;
        std::string stringId;
        const void* target = nullptr;
        int intId = 0;
        bool hasStringId = false, hasIntId = false;
        Setup setup;
    };

    // Two cache lines: the clock and flags a step reads, then the stepper. The rest of a
    // tween's state is in its Extras.
    struct alignas(64) Slot {
        double position = 0;       // seconds into the current loop
        double loopEnd = 0;        // position at which a loop counts as ended
        Extras* extras = nullptr;  // the slot's callbacks and storage, in the parallel chunk
        ObjectId owner;            // watched target; steppers of transforms write through it
        float inverse = 0;         // 1 / duration, 0 for a zero duration
        float duration = 0;        // one loop
        int loops = 1;             // < 0: forever
        int loop = 0;              // loops completed
        float overshoot = DEFAULT_OVERSHOOT;
        float period = 0;
        State state = State::Free;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool paused = false, unscaled = false, started = false, hasCurve = false, hasOnUpdate = false;
        Stepper stepper;
        uint32_t index = 0;
        uint32_t generation = 1;
    };
    static_assert(sizeof(Slot) == 128, "a slot is meant to fill two cache lines");

    // Progress through the tween: which loop, and how far through it (after the yoyo flip).
    struct Progress {
        float t = 0;
        int loop = 0;
        bool finished = false;
    };

    static constexpr uint32_t CHUNK = 256;

    Slot* Resolve(const Tween& tween);
    const Slot* Resolve(const Tween& tween) const;
    Slot& Acquire();
    void Grow();
    void Compact();

    static Progress Advance(Slot& slot, float dt);
    static Progress Final(const Slot& slot);
    static void SetDuration(Slot& slot, float duration);
    // The watched target, alive; false when it was destroyed (the tween is then dropped).
    static bool Owner(const Slot& slot, Object*& owner);
    void Capture(Slot& slot, Object* owner);
    // Before the first step: waits out the delay (taking the rest of the frame off dt), then
    // captures (unless From() did) and fires OnStart. False while waiting or when the tween
    // did not survive its OnStart.
    bool Begin(Slot& slot, Object*& owner, float& dt);
    void Step(Slot& slot, float scaledDt, float unscaledDt);
    // Writes the value for `progress`; OnUpdate fires when `notify`.
    void Render(Slot& slot, Object* owner, Progress progress, bool notify);
    // From(): capture now and show the start value at once, not after the delay.
    void JumpToFrom(Slot& slot, bool relative);
    // Runs one of the tween's callbacks; a throw is logged with the tween's target.
    static void Fire(const Slot& slot, const std::function<void()>& callback, const char* name);
    void Retire(Slot& slot);
    void Finish(Slot& slot);
    void CompleteNow(Slot& slot);
    void End(Slot& slot, bool complete);
    template <class Match>
    int KillWhere(Match match, bool complete);

    std::vector<std::unique_ptr<Slot[]>> _slotChunks;  // chunks keep addresses stable while
    std::vector<std::unique_ptr<Extras[]>> _extraChunks;  // callbacks start more tweens
    std::vector<Slot*> _active;  // start order
    std::vector<uint32_t> _free;
    int _live = 0;
    int _depth = 0;  // > 0 inside Update or a callback fired outside it
    bool _needsCompact = false;
    TweenManager* _previous = nullptr;
};

}  // namespace engine
