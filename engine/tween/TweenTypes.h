#pragma once
// Small value types shared by the tween handle, the manager and the shortcuts.
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

enum class LoopType : uint8_t {
    Restart,      // every loop replays from the start
    Yoyo,         // odd loops play backwards (ease included), so an even count ends at the start
    Incremental,  // every loop continues from where the last ended (value tweens and paths)
};

enum class PathType : uint8_t {
    Linear,      // straight segments between the points
    CatmullRom,  // a curve through every point
};

enum class RotateMode : uint8_t {
    Fast,           // shortest way to the target orientation (never more than 180 degrees)
    FastBeyond360,  // Euler angles interpolated as numbers, so (0, 720, 0) spins twice
};

// Which Euler axis a look-at may change (Y: turn about the vertical axis only).
enum class AxisConstraint : uint8_t { None, X, Y, Z };

// What a tween belongs to: `key` is what Kill(target) and IsTweening(target) compare, and an
// engine Object named here is watched, so the tween is dropped silently once it is destroyed.
struct TweenTarget {
    const void* key = nullptr;
    ObjectId object;

    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    template <class T>
    TweenTarget(const T* target) : key(target) {
        if constexpr (std::is_base_of_v<Object, T>)
            if (target) object = target->GetInstanceID();
    }
    template <class T>
    TweenTarget(const Ref<T>& target) : key(target.Get()), object(target.id()) {}
};

}  // namespace engine
