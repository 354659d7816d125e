#pragma once
// The tiny steppers behind every tween. A stepper never sees time: when its tween starts it
// captures the start value (Capture), and each step it writes the value for an eased progress
// (Apply). The manager alone turns time into that progress, in TweenManager::Advance.
#include <cstddef>
#include <functional>
#include <variant>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Object;

template <class T>
struct Accessor {
    std::function<T()> get;
    std::function<void(T)> set;
};
using AnyAccessor = std::variant<std::monostate, Accessor<float>, Accessor<Vector3>, Accessor<Color>>;

// Storage some steppers need beside their own fields. It lives in the tween's slot and keeps
// its capacity from one tween to the next.
struct StepperData {
    AnyAccessor accessor;          // getter / setter tweens
    std::vector<Vector3> points;   // path knots, or shake / punch offsets
    std::vector<float> lengths;    // path: cumulative length per sample
};

struct StepContext {
    Object* owner;      // the watched target, alive (null when none is watched)
    StepperData& data;
};

struct CaptureOptions {
    bool relative = false;  // the end value is an offset from the start value
    bool from = false;      // swap: start at the given value, end at the current one
    float duration = 0;     // seconds (shake and punch size their offset tracks with it)
};

// Capture returns how far the value travels (for speed-based tweens), or a negative number
// when speed has no meaning for the stepper. Apply gets the eased progress and, for
// incremental loops, how many loops came before.

struct DelayStepper {
    float Capture(StepContext&, CaptureOptions) { return -1; }
    void Apply(StepContext&, float, int) {}
};

// Exact at both ends, so a finished tween sits on its end value, not a rounding error off it.
inline float MixFloat(float from, float to, float t) { return from * (1 - t) + to * t; }

// The simplest and most common stepper; inline, so stepping it costs no call.
struct FloatPointerStepper {
    float* value = nullptr;
    float from = 0, to = 0;
    float Capture(StepContext& ctx, CaptureOptions options);
    void Apply(StepContext&, float eased, int loop) {
        float v = MixFloat(from, to, eased);
        *value = loop == 0 ? v : v + (to - from) * float(loop);
    }
};

template <class T>
struct AccessorStepper {
    T from{}, to{};
    float Capture(StepContext& ctx, CaptureOptions options);
    void Apply(StepContext& ctx, float eased, int loop);
};

// Only the alpha of a colour getter / setter pair; the other channels are read every step.
struct AlphaStepper {
    float from = 0, to = 0;
    float Capture(StepContext& ctx, CaptureOptions options);
    void Apply(StepContext& ctx, float eased, int loop);
};

enum class TransformProperty : uint8_t { Position, LocalPosition, LocalScale, EulerAngles, LocalEulerAngles };

struct TransformStepper {
    Vector3 from{0}, to{0};
    TransformProperty property = TransformProperty::Position;
    float Capture(StepContext& ctx, CaptureOptions options);
    void Apply(StepContext& ctx, float eased, int loop);
};

// One component of a position; the others are read every step, so MoveX and MoveY compose.
struct TransformAxisStepper {
    float from = 0, to = 0;
    TransformProperty property = TransformProperty::Position;
    uint8_t axis = 0;
    float Capture(StepContext& ctx, CaptureOptions options);
    void Apply(StepContext& ctx, float eased, int loop);
};

struct RotationStepper {
    Quaternion from{1, 0, 0, 0}, to{1, 0, 0, 0};
    bool local = false;
    float Capture(StepContext& ctx, CaptureOptions options);
    void Apply(StepContext& ctx, float eased, int loop);
};

// Turns to face a world point, world up staying up.
struct LookAtStepper {
    Quaternion from{1, 0, 0, 0}, to{1, 0, 0, 0};  // world rotations, set on capture
    Vector3 point{0};
    AxisConstraint constraint = AxisConstraint::None;
    float Capture(StepContext& ctx, CaptureOptions options);
    void Apply(StepContext& ctx, float eased, int loop);
};

// World-space path: the waypoints wait in ctx.data.points and the start position is put in front of
// them on Capture (and repeated at the end when closed).
struct PathStepper {
    PathShape shape;
    float lookAhead = 0;  // > 0: face the point this fraction of the path ahead
    float Capture(StepContext& ctx, CaptureOptions options);
    void Apply(StepContext& ctx, float eased, int loop);
};

// Random local-position offsets, `vibrato` per second, ending exactly at the start position.
struct ShakeStepper {
    Vector3 base{0}, strength{1};
    float vibrato = 10;
    float randomness = 90;  // degrees a new direction may stray from the reverse of the last
    bool fadeOut = true;
    bool snapping = false;
    float Capture(StepContext& ctx, CaptureOptions options);
    void Apply(StepContext& ctx, float eased, int loop);
};

// Local-scale swings toward `punch` and back, shrinking, ending exactly at the start scale.
struct PunchStepper {
    Vector3 base{1}, punch{0};
    float vibrato = 10;
    float elasticity = 1;  // 0: swing between start and punch only; 1: as far the other way
    float Capture(StepContext& ctx, CaptureOptions options);
    void Apply(StepContext& ctx, float eased, int loop);
};

using Stepper = std::variant<DelayStepper, FloatPointerStepper, AccessorStepper<float>, AccessorStepper<Vector3>,
                             AccessorStepper<Color>, AlphaStepper, TransformStepper, TransformAxisStepper,
                             RotationStepper, LookAtStepper, PathStepper, ShakeStepper, PunchStepper>;

// Calls f with the stepper held. Unlike std::visit (a table of calls past 11 alternatives)
// this is a chain of index tests the compiler inlines, so inline steppers cost no call.
template <size_t I = 0, class F>
[[gnu::always_inline]] inline decltype(auto) VisitStepper(Stepper& stepper, F&& f) {
    if constexpr (I + 1 < std::variant_size_v<Stepper>)
        if (stepper.index() != I) return VisitStepper<I + 1>(stepper, f);
    return f(*std::get_if<I>(&stepper));
}

// From() needs a plain start and end value; SetRelative() also takes paths (waypoints become
// offsets from the start position).
bool SupportsFrom(const Stepper& stepper);
bool SupportsRelative(const Stepper& stepper);

}  // namespace engine
