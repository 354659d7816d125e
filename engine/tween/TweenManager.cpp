#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Contain.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {
namespace {
TweenManager* g_current = nullptr;

// A loop counts as done this close to its end, so that fixed float steps that sum to a hair
// under the duration (50 x 0.02f) still finish on the frame the clock reaches it.
constexpr double LOOP_EPSILON = 1e-6;
}  // namespace

TweenManager::TweenManager() : _previous(g_current) { g_current = this; }

TweenManager::~TweenManager() {
    if (g_current == this) g_current = _previous;
}

TweenManager* TweenManager::Current() { return g_current; }
void TweenManager::SetCurrent(TweenManager* manager) { g_current = manager; }

void TweenManager::Grow() {
    uint32_t base = uint32_t(_slotChunks.size()) * CHUNK;
    _slotChunks.push_back(std::make_unique<Slot[]>(CHUNK));
    _extraChunks.push_back(std::make_unique<Extras[]>(CHUNK));
    Slot* slots = _slotChunks.back().get();
    Extras* extras = _extraChunks.back().get();
    for (uint32_t i = 0; i < CHUNK; ++i) {
        slots[i].index = base + i;
        slots[i].extras = &extras[i];
    }
    // Lowest index on top of the free stack.
    for (uint32_t i = CHUNK; i-- > 0;) _free.push_back(base + i);
}

void TweenManager::Reserve(int count) {
    while (_slotChunks.size() * CHUNK < size_t(std::max(count, 0))) Grow();
    _active.reserve(_slotChunks.size() * CHUNK);
    _free.reserve(_slotChunks.size() * CHUNK);
}

TweenManager::Slot& TweenManager::Acquire() {
    if (_free.empty()) Grow();
    uint32_t index = _free.back();
    _free.pop_back();
    Slot& slot = _slotChunks[index / CHUNK][index % CHUNK];
    uint32_t generation = slot.generation;
    Extras* extras = slot.extras;
    slot = Slot{};
    slot.index = index;
    slot.generation = generation;
    slot.extras = extras;
    extras->setup = {};
    return slot;
}

Tween TweenManager::Start(const Stepper& stepper, float duration, TweenTarget target, AnyAccessor accessor,
                          std::span<const Vector3> points) {
    ENGINE_ASSERT_MAIN_THREAD("TweenManager::Start");
    Slot& slot = Acquire();
    slot.state = State::Live;
    slot.stepper = stepper;
    SetDuration(slot, duration);
    slot.owner = target.object;
    Extras& extras = *slot.extras;
    extras.target = target.key;
    extras.data.accessor = std::move(accessor);
    extras.data.points.assign(points.begin(), points.end());
    _active.push_back(&slot);
    ++_live;
    return Tween(this, slot.index, slot.generation);
}

TweenManager::Slot* TweenManager::Resolve(const Tween& tween) {
    if (tween._manager != this || tween._generation == 0) return nullptr;
    if (tween._index >= _slotChunks.size() * CHUNK) return nullptr;
    Slot& slot = _slotChunks[tween._index / CHUNK][tween._index % CHUNK];
    return slot.generation == tween._generation && slot.state == State::Live ? &slot : nullptr;
}

const TweenManager::Slot* TweenManager::Resolve(const Tween& tween) const {
    return const_cast<TweenManager*>(this)->Resolve(tween);
}

// Time becomes progress here and nowhere else: the slot's clock moves on by dt and turns into
// the loop it is in and the linear progress 0..1 through that loop. A zero duration goes
// straight to the end, so a zero-duration tween completes on its first step.
inline TweenManager::Progress TweenManager::Advance(Slot& slot, float dt) {
    if (slot.duration <= 0) return Final(slot);
    slot.position += dt;
    if (slot.position >= slot.loopEnd) {
        // One loop ended, or several in a long frame.
        double ended = std::max(1.0, std::floor(slot.position * slot.inverse + LOOP_EPSILON));
        slot.position = std::max(0.0, slot.position - ended * slot.duration);
        slot.loop += int(ended);
        if (slot.loops >= 0 && slot.loop >= std::max(slot.loops, 1)) return Final(slot);
    }
    Progress p;
    p.loop = slot.loop;
    p.t = float(slot.position * slot.inverse);  // below 1: position < loopEnd
    if (slot.loopType == LoopType::Yoyo && (p.loop & 1)) p.t = 1 - p.t;
    return p;
}

void TweenManager::SetDuration(Slot& slot, float duration) {
    slot.duration = duration > 0 ? duration : 0;  // negative and NaN durations finish at once
    slot.inverse = slot.duration > 0 ? 1 / slot.duration : 0;
    slot.loopEnd = slot.duration * (1 - LOOP_EPSILON);
}

inline TweenManager::Progress TweenManager::Final(const Slot& slot) {
    Progress p;
    p.finished = true;
    p.loop = slot.loops < 0 ? 0 : std::max(slot.loops, 1) - 1;
    p.t = slot.loopType == LoopType::Yoyo && (p.loop & 1) ? 0.0f : 1.0f;
    return p;
}

inline bool TweenManager::Owner(const Slot& slot, Object*& owner) {
    owner = nullptr;
    if (!slot.owner) return true;
    owner = Object::Find(slot.owner);
    return owner != nullptr;
}

void TweenManager::Capture(Slot& slot, Object* owner) {
    Setup& setup = slot.extras->setup;
    StepContext ctx{owner, slot.extras->data};
    CaptureOptions options{setup.relative, setup.from, slot.duration};
    float length = VisitStepper(slot.stepper, [&](auto& stepper) { return stepper.Capture(ctx, options); });
    setup.captured = true;
    if (!setup.speedBased) return;
    if (length < 0) {
        Log::Warning("Tween: this kind of tween cannot be speed-based; using {} as its duration", setup.speed);
        SetDuration(slot, setup.speed);
    } else {
        SetDuration(slot, setup.speed > 0 ? length / setup.speed : 0);
    }
}

bool TweenManager::Begin(Slot& slot, Object*& owner, float& dt) {
    Setup& setup = slot.extras->setup;
    if (setup.delay > 0) {
        setup.delay -= dt;
        if (setup.delay > 0) return false;
        dt = -setup.delay;  // the rest of the frame already counts as playing time
        setup.delay = 0;
    }
    uint32_t generation = slot.generation;
    if (!setup.captured) Capture(slot, owner);
    slot.started = true;
    Fire(slot, slot.extras->onStart, "tween OnStart");
    if (slot.generation != generation) return false;
    // The callbacks may have destroyed the target (DestroyImmediate).
    if (!Owner(slot, owner)) {
        Retire(slot);
        return false;
    }
    return true;
}

// Forced inline (as is Step into Update): a call per tween per frame is a measurable part of
// a step, and these are too big for the compiler to inline on its own.
[[gnu::always_inline]] inline void TweenManager::Render(Slot& slot, Object* owner, Progress progress, bool notify) {
    Extras& extras = *slot.extras;
    float eased =
        slot.hasCurve ? extras.curve(progress.t) : Evaluate(slot.ease, progress.t, slot.overshoot, slot.period);
    int loop = slot.loopType == LoopType::Incremental ? progress.loop : 0;
    StepContext ctx{owner, extras.data};
    VisitStepper(slot.stepper, [&](auto& stepper) { stepper.Apply(ctx, eased, loop); });
    if (notify && slot.hasOnUpdate) Fire(slot, extras.onUpdate, "tween OnUpdate");
}

[[gnu::always_inline]] inline void TweenManager::Step(Slot& slot, float scaledDt, float unscaledDt) {
    if (slot.state != State::Live) return;
    Object* owner;
    if (!Owner(slot, owner)) {
        Retire(slot);  // paused or not: nothing may touch a destroyed target
        return;
    }
    if (slot.paused) return;
    float dt = slot.unscaled ? unscaledDt : scaledDt;
    if (!slot.started && !Begin(slot, owner, dt)) return;
    Progress progress = Advance(slot, dt);
    if (!progress.finished) {
        Render(slot, owner, progress, true);
        return;
    }
    uint32_t generation = slot.generation;
    Render(slot, owner, progress, true);
    if (slot.generation != generation) return;
    if (!Owner(slot, owner)) {
        Retire(slot);  // its last OnUpdate destroyed the target: no completion on a dead object
        return;
    }
    Finish(slot);
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    ENGINE_ASSERT_MAIN_THREAD("TweenManager::Update");
    if (_depth > 0) {
        Log::Error("TweenManager::Update called from inside a tween callback; ignored");
        return;
    }
    Compact();
    {
        Busy busy(_depth);
        size_t count = _active.size();  // tweens started during the pass wait for the next
        for (size_t i = 0; i < count; ++i) {
            Slot& slot = *_active[i];
            // A value accessor or ease curve that throws ends its tween, without callbacks.
            if (!Contain("tween", slot.owner, [&] { Step(slot, scaledDt, unscaledDt); }) && slot.state == State::Live)
                Retire(slot);
        }
    }
    Compact();
}

void TweenManager::JumpToFrom(Slot& slot, bool relative) {
    Object* owner;
    if (!Owner(slot, owner)) return;  // dropped on its next step
    slot.extras->setup.from = true;
    slot.extras->setup.relative = relative;
    uint32_t generation = slot.generation;
    Capture(slot, owner);
    if (slot.generation == generation && Owner(slot, owner)) Render(slot, owner, Progress{}, false);
}

void TweenManager::Fire(const Slot& slot, const std::function<void()>& callback, const char* name) {
    if (callback) Contain(name, slot.owner, callback);
}

void TweenManager::Retire(Slot& slot) {
    slot.state = State::Dead;
    if (++slot.generation == 0) slot.generation = 1;
    --_live;
    _needsCompact = true;
}

void TweenManager::Finish(Slot& slot) {
    Retire(slot);
    // The slot is not reused before the next Compact, so its callbacks stay valid while they run.
    Fire(slot, slot.extras->onComplete, "tween OnComplete");
    Fire(slot, slot.extras->onKill, "tween OnKill");
}

void TweenManager::CompleteNow(Slot& slot) {
    Object* owner;
    if (!Owner(slot, owner)) {
        Retire(slot);
        return;
    }
    slot.extras->setup.delay = 0;
    float dt = 0;
    if (!slot.started && !Begin(slot, owner, dt)) return;
    uint32_t generation = slot.generation;
    Render(slot, owner, Final(slot), true);
    if (slot.generation == generation) Finish(slot);
}

void TweenManager::End(Slot& slot, bool complete) {
    Object* owner;
    if (!Owner(slot, owner)) {
        Retire(slot);
        return;
    }
    if (complete && slot.loops >= 0) {
        CompleteNow(slot);
        return;
    }
    Retire(slot);
    Fire(slot, slot.extras->onKill, "tween OnKill");
}

void TweenManager::Compact() {
    if (!_needsCompact || _depth > 0) return;
    _needsCompact = false;
    std::erase_if(_active, [&](Slot* slot) {
        if (slot->state != State::Dead) return false;
        // Cleared, not freed: the vectors and the id keep their capacity for the next tween.
        Extras& extras = *slot->extras;
        extras.onStart = nullptr;
        extras.onUpdate = nullptr;
        extras.onComplete = nullptr;
        extras.onKill = nullptr;
        extras.curve = nullptr;
        extras.data.accessor = std::monostate{};
        extras.data.points.clear();
        extras.data.lengths.clear();
        extras.stringId.clear();
        extras.target = nullptr;
        extras.hasStringId = extras.hasIntId = false;
        slot->state = State::Free;
        _free.push_back(slot->index);
        return true;
    });
}

template <class Match>
int TweenManager::KillWhere(Match match, bool complete) {
    ENGINE_ASSERT_MAIN_THREAD("TweenManager::Kill");
    Busy busy(_depth);
    int killed = 0;
    size_t count = _active.size();  // not the tweens that callbacks start meanwhile
    for (size_t i = 0; i < count; ++i) {
        Slot& slot = *_active[i];
        if (slot.state != State::Live || !match(slot, *slot.extras)) continue;
        End(slot, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Kill(const void* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const Slot&, const Extras& e) { return e.target == target; }, complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
    return KillWhere([id](const Slot&, const Extras& e) { return e.hasStringId && e.stringId == id; }, complete);
}

int TweenManager::KillById(int id, bool complete) {
    return KillWhere([id](const Slot&, const Extras& e) { return e.hasIntId && e.intId == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const Slot&, const Extras&) { return true; }, complete);
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (const Slot* slot : _active)
        if (slot->state == State::Live && slot->extras->target == target) return true;
    return false;
}

}  // namespace engine
