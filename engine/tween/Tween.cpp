/*
 * Turns calls on a tween handle into changes to the pooled slot that the manager steps. Setters
 * only store values: timing fields go into the slot, while callbacks, ids and start-up settings go
 * into its extras, and later steps read them. Settings used by the start-value capture are refused
 * once that capture has run, with a logged warning. Kill, Complete and From act at once and can
 * run user callbacks or write to the target before they return.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Every call resolves the handle first; a stale handle (finished, killed or default) finds no
// slot and the call does nothing.
template <class Change>
Tween& Tween::Edit(Change change) {
    // The handle is returned even when nothing was found, so a chain on a stale handle runs
    // through without effect or warnings.
    if (auto* slot = _manager ? _manager->Resolve(*this) : nullptr) change(*slot, *slot->extras);
    return *this;
}

Tween& Tween::SetEase(Ease ease) { return SetEase(ease, DEFAULT_OVERSHOOT, 0.0f); }

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    return Edit([&](auto& slot, auto&) {
        slot.ease = ease;
        // Render prefers a custom curve while this flag is set, so it must be cleared for the new
        // ease to count.
        slot.hasCurve = false;
        slot.overshoot = overshootOrAmplitude;
        slot.period = period;
    });
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
    return Edit([&](auto& slot, auto& extras) {
        // Read before the move empties the argument. An empty function switches back to the slot's
        // stored ease.
        slot.hasCurve = bool(curve);
        extras.curve = std::move(curve);
    });
}

Tween& Tween::SetDelay(float seconds) {
    return Edit([&](auto& slot, auto& extras) {
        // The comparison also turns NaN into 0.
        if (!slot.started) extras.setup.delay = seconds > 0 ? seconds : 0;
    });
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    return Edit([&](auto& slot, auto&) {
        // Every negative count becomes -1. Advance compares the count only when a loop ends, so
        // lowering it midway takes effect at the end of the current loop.
        slot.loops = loops < 0 ? -1 : loops;
        slot.loopType = type;
    });
}

Tween& Tween::SetUpdate(bool unscaled) {
    return Edit([&](auto& slot, auto&) { slot.unscaled = unscaled; });
}

Tween& Tween::SetId(std::string_view id) {
    return Edit([&](auto&, auto& extras) {
        extras.stringId.assign(id);
        extras.hasStringId = true;
    });
}

Tween& Tween::SetId(int id) {
    return Edit([&](auto&, auto& extras) {
        extras.intId = id;
        extras.hasIntId = true;
    });
}

Tween& Tween::SetTarget(TweenTarget target) {
    return Edit([&](auto& slot, auto& extras) {
        // Kill and IsTweening compare this key; the owner below is what each step checks for
        // destruction.
        extras.target = target.key;
        // Transform tweens keep watching the transform they write to.
        if (!slot.owner) slot.owner = target.object;
    });
}

Tween& Tween::SetRelative(bool relative) {
    return Edit([&](auto& slot, auto& extras) {
        // The test further down is on captured, not started, because From captures at once:
        // SetRelative after From is refused even during the delay.
        if (relative && !SupportsRelative(slot.stepper))
            Log::Warning("Tween: SetRelative has no meaning for this kind of tween; ignored");
        else if (extras.setup.captured)
            Log::Warning("Tween: SetRelative after the tween started; ignored");
        else
            extras.setup.relative = relative;
    });
}

Tween& Tween::SetSpeedBased() {
    return Edit([&](auto& slot, auto& extras) {
        auto& setup = extras.setup;
        if (setup.captured) {
            Log::Warning("Tween: SetSpeedBased after the tween started; ignored");
        } else if (!setup.speedBased) {
            setup.speedBased = true;
            // Capture later divides the length by this: a duration of 5 over a length of 10 gives
            // 2 seconds.
            setup.speed = slot.duration;
            TweenManager::SetDuration(slot, 0);
        }
    });
}

Tween& Tween::SetPathClosed(bool closed) {
    return Edit([&](auto& slot, auto& extras) {
        auto* path = std::get_if<PathStepper>(&slot.stepper);
        if (!path)
            Log::Warning("Tween: SetPathClosed applies to path tweens only; ignored");
        else if (extras.setup.captured)
            Log::Warning("Tween: SetPathClosed after the path started; ignored");
        else
            path->shape.closed = closed;
    });
}

Tween& Tween::SetLookAt(float lookAhead) {
    return Edit([&](auto& slot, auto&) {
        auto* path = std::get_if<PathStepper>(&slot.stepper);
        if (!path)
            Log::Warning("Tween: SetLookAt applies to path tweens only; ignored");
        else
            path->lookAhead = std::clamp(lookAhead, 0.0f, 1.0f);
    });
}

Tween& Tween::From(bool relative) {
    return Edit([&](auto& slot, auto& extras) {
        if (!SupportsFrom(slot.stepper)) {
            Log::Warning("Tween: From has no meaning for this kind of tween; ignored");
            return;
        }
        if (extras.setup.captured) {
            Log::Warning("Tween: From after the tween started; ignored");
            return;
        }
        // This overwrites an earlier SetRelative with From's own argument, and derives the
        // duration if the tween is speed-based.
        _manager->JumpToFrom(slot, relative);
    });
}

Tween& Tween::OnStart(std::function<void()> callback) {
    return Edit([&](auto&, auto& extras) { extras.onStart = std::move(callback); });
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    return Edit([&](auto& slot, auto& extras) {
        slot.hasOnUpdate = bool(callback);
        extras.onUpdate = std::move(callback);
    });
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    return Edit([&](auto&, auto& extras) { extras.onComplete = std::move(callback); });
}

Tween& Tween::OnKill(std::function<void()> callback) {
    return Edit([&](auto&, auto& extras) { extras.onKill = std::move(callback); });
}

void Tween::Kill(bool complete) {
    auto* slot = _manager ? _manager->Resolve(*this) : nullptr;
    if (!slot) return;
    TweenManager::Busy busy(_manager->_depth);  // no Compact while the callbacks run
    // End retires the slot before OnKill fires, so a Kill on the same handle from that callback
    // finds nothing.
    _manager->End(*slot, complete);
}

void Tween::Complete() {
    auto* slot = _manager ? _manager->Resolve(*this) : nullptr;
    if (!slot || slot->loops < 0) return;
    TweenManager::Busy busy(_manager->_depth);
    _manager->CompleteNow(*slot);
}

void Tween::Pause() {
    if (auto* slot = _manager ? _manager->Resolve(*this) : nullptr) slot->paused = true;
}

void Tween::Play() {
    if (auto* slot = _manager ? _manager->Resolve(*this) : nullptr) slot->paused = false;
}

bool Tween::IsActive() const { return _manager && _manager->Resolve(*this); }

bool Tween::IsPlaying() const {
    const auto* slot = _manager ? _manager->Resolve(*this) : nullptr;
    return slot && !slot->paused;
}

float Tween::Elapsed() const {
    const auto* slot = _manager ? _manager->Resolve(*this) : nullptr;
    if (!slot) return 0;
    double elapsed = double(slot->loop) * slot->duration + slot->position;
    if (slot->loops < 0) return float(elapsed);
    // On the last step the clock can overshoot: one loop of 1 second stepped to 2.5 holds loop 2
    // and position 0.5, and OnUpdate would read 2.5 without this cap.
    return float(std::min(elapsed, double(slot->duration) * std::max(slot->loops, 1)));
}

float Tween::Duration(bool includeLoops) const {
    const auto* slot = _manager ? _manager->Resolve(*this) : nullptr;
    if (!slot) return 0;
    if (!includeLoops) return slot->duration;
    if (slot->loops < 0) return std::numeric_limits<float>::infinity();
    // A count of 0 plays once, so it is measured as one loop; 2 seconds with 3 loops gives 6.
    return slot->duration * float(std::max(slot->loops, 1));
}

}  // namespace engine
