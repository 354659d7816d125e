#pragma once
// Weak handle of a running tween: a slot index and generation in its TweenManager. Once the
// tween has finished or been killed every call on the handle does nothing, safely. Settings
// chain: Tweens::Move(t, p, 1).SetEase(Ease::Linear).OnComplete(done);
// A handle must not outlive its manager (the engine's lives as long as the program).
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class TweenManager;

class Tween {
public:
    Tween() = default;

    // Default OutQuad. The curve maps progress 0..1 to eased progress (AnimationCurve-like).
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    Tween& SetEase(std::function<float(float)> curve);
    // Seconds before the tween starts; ignored once it has started.
    Tween& SetDelay(float seconds);
    // loops < 0: forever. 0 and 1 both play once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: runs on unscaled time, so it plays on while the time scale is 0.
    Tween& SetUpdate(bool unscaled);
    Tween& SetId(std::string_view id);
    Tween& SetId(int id);
    Tween& SetTarget(TweenTarget target);
    // The end value is an offset from the start value. Set it before the tween starts.
    Tween& SetRelative(bool relative = true);
    // The duration given to the shortcut becomes a speed (units, or degrees, per second); the
    // duration is then length / speed, known once the tween starts (Duration() is 0 before).
    Tween& SetSpeedBased();
    // Path tweens: after the last waypoint, back to the start position.
    Tween& SetPathClosed(bool closed = true);
    // Path tweens: face the point `lookAhead` (0..1 of the path) ahead of the current one.
    Tween& SetLookAt(float lookAhead);
    // The target jumps to the given value now and tweens back to its current value. Call it
    // last, after SetSpeedBased and the ease.
    Tween& From(bool relative = false);

    Tween& OnStart(std::function<void()> callback);     // first step after the delay
    Tween& OnUpdate(std::function<void()> callback);    // after every step that wrote a value
    Tween& OnComplete(std::function<void()> callback);  // once, when the last loop ends
    Tween& OnKill(std::function<void()> callback);      // once, on completion or Kill

    // Kill(false) fires only OnKill; Kill(true) completes first (OnComplete, then OnKill).
    // Tweens looping forever cannot complete: Kill(true) kills them, Complete() ignores them.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const;   // not finished or killed (a paused tween is active)
    bool IsPlaying() const;  // active and not paused (a delay counts as playing)
    // Seconds played since the delay ended, loops included.
    float Elapsed() const;
    // Seconds of one loop, or of all loops (infinite for endless loops).
    float Duration(bool includeLoops = true) const;

private:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : _manager(manager), _index(index), _generation(generation) {}
    template <class Change>
    Tween& Edit(Change change);

    TweenManager* _manager = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
