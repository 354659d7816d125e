/*
 * Turns an eased progress into values written to a pointer, an accessor pair or a Transform.
 * Capture must run before Apply: it reads the live start value, settles both ends and, for paths,
 * shakes and punches, fills the buffers in ctx.data that Apply then samples. Resolve settles the
 * ends of plain values and Step interpolates them, while rotations share WriteRotation and offset
 * tracks share SampleTrack. Apply computes from the captured state and the progress it is given,
 * so no error builds up from one step to the next.
 */
#include "engine/tween/TweenSteppers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Value arithmetic for the three value types (Color has no operators of its own).
inline float Plus(float a, float b) { return a + b; }
inline Vector3 Plus(Vector3 a, Vector3 b) { return a + b; }
inline Color Plus(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float Minus(float a, float b) { return a - b; }
inline Vector3 Minus(Vector3 a, Vector3 b) { return a - b; }
inline Color Minus(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline float Times(float a, float k) { return a * k; }
inline Vector3 Times(Vector3 a, float k) { return a * k; }
inline Color Times(Color a, float k) { return {a.r * k, a.g * k, a.b * k, a.a * k}; }
inline float Length(float a) { return std::abs(a); }
inline float Length(Vector3 a) { return glm::length(a); }
inline float Length(Color a) { return std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b + a.a * a.a); }

// Exact at both ends, and on components that do not change (a move along x keeps y as it is).
template <class T>
inline T Mix(T from, T to, float t) {
    // The test for 1 matters because the sum can round away the end: with floats from 1e8 to 1,
    // the difference rounds to -1e8 and the sum gives 0 instead of 1.
    return t == 1 ? to : Plus(from, Times(Minus(to, from), t));
}

// Mix plus the whole change once per earlier loop (incremental loops; loop is 0 otherwise).
template <class T>
inline T Step(T from, T to, float eased, int loop) {
    T value = Mix(from, to, eased);
    // From 2 to 5 at eased 0.5 in loop 2, the mix is 3.5 and the two earlier loops add 6, giving
    // 9.5.
    return loop == 0 ? value : Plus(value, Times(Minus(to, from), float(loop)));
}

// The start and end from the current value, the given end and the From / relative options.
template <class T>
float Resolve(T current, T& from, T& to, CaptureOptions options) {
    // On entry `to` holds the caller's value or offset, and it is overwritten below, so a second
    // call on the same relative stepper would add to an already resolved end. With current 10,
    // `to` 3 and both options set, the tween runs from 13 to 10 and the distance is 3.
    T end = options.relative ? Plus(current, to) : to;
    if (options.from) {
        from = end;
        to = current;
    } else {
        from = current;
        to = end;
    }
    return Length(Minus(to, from));
}

// The cast is unchecked, so the owner must be a non-null Transform. Tweens::OnTransform meets this
// by rejecting null and passing the transform itself as the target.
inline Transform& TransformOf(StepContext& ctx) { return *static_cast<Transform*>(ctx.owner); }

inline Vector3 Read(const Transform& t, TransformProperty property) {
    switch (property) {
        case TransformProperty::Position: return t.position();
        case TransformProperty::LocalPosition: return t.localPosition();
        case TransformProperty::LocalScale: return t.localScale();
        case TransformProperty::EulerAngles: return t.eulerAngles();
        case TransformProperty::LocalEulerAngles: return t.localEulerAngles();
    }
    return Vector3(0);
}

inline void Write(Transform& t, TransformProperty property, Vector3 value) {
    switch (property) {
        case TransformProperty::Position: t.SetPosition(value); break;
        case TransformProperty::LocalPosition: t.SetLocalPosition(value); break;
        case TransformProperty::LocalScale: t.SetLocalScale(value); break;
        case TransformProperty::EulerAngles: t.SetEulerAngles(value); break;
        case TransformProperty::LocalEulerAngles: t.SetLocalEulerAngles(value); break;
    }
}

// Repeating a rotation loop by loop has no single meaning; incremental loops restart.
void WriteRotation(StepContext& ctx, Quaternion from, Quaternion to, float eased, bool local) {
    // Slerp takes the shorter arc, and the end is written as stored so that rounding cannot leave
    // the rotation slightly off it.
    Quaternion q = eased == 1 ? to : glm::slerp(from, to, eased);
    Transform& t = TransformOf(ctx);
    if (local)
        t.SetLocalRotation(q);
    else
        t.SetRotation(q);
}

float AngleBetween(Quaternion a, Quaternion b) {
    // q and -q are the same orientation, so the sign of the dot product is dropped; the cap at 1
    // keeps rounding from pushing acos out of its domain. A dot of 0.7071 gives 2 * 45 = 90
    // degrees, and the result stays within 0 to 180.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2 * std::acos(d));
}

// Offsets are sampled as a polyline over the eased progress; the first and last are zero.
Vector3 SampleTrack(const std::vector<Vector3>& track, float eased) {
    if (track.size() < 2) return Vector3(0);
    // Progress outside 0..1 holds the first or last offset. With 5 points, eased 0.6 gives x =
    // 2.4, which is 40% of the way from point 2 to point 3.
    float x = std::clamp(eased, 0.0f, 1.0f) * float(track.size() - 1);
    // At eased 1, x is the last index; stepping back one keeps i + 1 in range, and Mix then gets t
    // = 1 and returns the last point exactly.
    size_t i = std::min(size_t(x), track.size() - 2);
    return Mix(track[i], track[i + 1], x - float(i));
}

// Two segments are the least that leave an inner point to displace, and they keep the callers'
// division by segments - 1 away from zero. Vibrato 10 over 0.5 s gives 5 segments; over 0.1 s it
// gives 1, raised to 2.
int TrackSegments(float vibrato, float duration) { return std::max(2, int(vibrato * duration)); }

Vector3 RandomDirection() {
    for (;;) {
        Vector3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
        float length2 = glm::dot(v, v);
        // Keeping only points inside the unit sphere makes directions evenly spread, where the
        // cube's corners would otherwise be favoured. The lower bound avoids dividing by a length
        // near zero.
        if (length2 > 1e-4f && length2 <= 1) return v / std::sqrt(length2);
    }
}

// The reverse of `previous`, turned by up to `degrees` about a random perpendicular axis.
Vector3 ReboundDirection(Vector3 previous, float degrees) {
    Vector3 back = -previous;
    // The cross product is perpendicular to `back`, so the turn changes the direction by exactly
    // the chosen angle. It vanishes when the random direction is nearly parallel to `back`, and
    // then there is no usable axis.
    Vector3 axis = glm::cross(back, RandomDirection());
    float length = glm::length(axis);
    if (length < 1e-4f) return back;
    float angle = glm::radians(Random::Range(-degrees, degrees));
    return glm::normalize(glm::angleAxis(angle, axis / length) * back);
}
}  // namespace

float FloatPointerStepper::Capture(StepContext&, CaptureOptions options) {
    // `value` is dereferenced here and on every step, so it must stay valid for as long as the
    // tween runs.
    return Resolve(*value, from, to, options);
}

template <class T>
float AccessorStepper<T>::Capture(StepContext& ctx, CaptureOptions options) {
    // The accessor held in ctx.data must be the one for T; std::get throws std::bad_variant_access
    // otherwise.
    return Resolve(std::get<Accessor<T>>(ctx.data.accessor).get(), from, to, options);
}
template <class T>
void AccessorStepper<T>::Apply(StepContext& ctx, float eased, int loop) {
    std::get<Accessor<T>>(ctx.data.accessor).set(Step(from, to, eased, loop));
}
// The member bodies live in this source file, so a further value type needs its own instantiation
// here to link.
template struct AccessorStepper<float>;
template struct AccessorStepper<Vector3>;
template struct AccessorStepper<Color>;

float AlphaStepper::Capture(StepContext& ctx, CaptureOptions options) {
    return Resolve(std::get<Accessor<Color>>(ctx.data.accessor).get().a, from, to, options);
}
void AlphaStepper::Apply(StepContext& ctx, float eased, int loop) {
    auto& accessor = std::get<Accessor<Color>>(ctx.data.accessor);
    float alpha = Step(from, to, eased, loop);
    // The colour is fetched right before it is written back, so changes made to red, green and
    // blue between steps survive.
    Color c = accessor.get();
    c.a = alpha;
    accessor.set(c);
}

float TransformStepper::Capture(StepContext& ctx, CaptureOptions options) {
    return Resolve(Read(TransformOf(ctx), property), from, to, options);
}
void TransformStepper::Apply(StepContext& ctx, float eased, int loop) {
    Write(TransformOf(ctx), property, Step(from, to, eased, loop));
}

float TransformAxisStepper::Capture(StepContext& ctx, CaptureOptions options) {
    // Only the one component counts as distance, so the speed of a MoveX ignores movement along
    // the other axes.
    return Resolve(Read(TransformOf(ctx), property)[axis], from, to, options);
}
void TransformAxisStepper::Apply(StepContext& ctx, float eased, int loop) {
    Transform& t = TransformOf(ctx);
    Vector3 v = Read(t, property);
    v[axis] = Step(from, to, eased, loop);
    Write(t, property, v);
}

float RotationStepper::Capture(StepContext& ctx, CaptureOptions options) {
    Transform& t = TransformOf(ctx);
    Quaternion current = local ? t.localRotation() : t.rotation();
    // Multiplying on the right applies the offset about the object's own current axes, not those
    // of its parent or the world.
    Quaternion end = options.relative ? current * to : to;
    from = options.from ? end : current;
    to = options.from ? current : end;
    return AngleBetween(from, to);
}
void RotationStepper::Apply(StepContext& ctx, float eased, int) { WriteRotation(ctx, from, to, eased, local); }

float LookAtStepper::Capture(StepContext& ctx, CaptureOptions) {
    Transform& t = TransformOf(ctx);
    from = t.rotation();
    Vector3 direction = point - t.position();
    // Closer than about 1e-6 units there is no direction to face, so the current rotation becomes
    // the end as well.
    to = glm::dot(direction, direction) < 1e-12f ? from : LookRotation(direction);
    if (constraint != AxisConstraint::None) {
        // Only the constrained angle turns; the others keep their current values.
        Vector3 angles = QuatToEuler(from);
        // None is 0 in the enum, so X, Y and Z (1 to 3) become the component indices 0 to 2.
        int axis = int(constraint) - 1;
        angles[axis] = QuatToEuler(to)[axis];
        to = EulerToQuat(angles);
    }
    return AngleBetween(from, to);
}

void LookAtStepper::Apply(StepContext& ctx, float eased, int) { WriteRotation(ctx, from, to, eased, false); }

float PathStepper::Capture(StepContext& ctx, CaptureOptions options) {
    Vector3 start = TransformOf(ctx).position();
    // Offsets must be resolved before the start is inserted, or the start would be added to
    // itself. From (5,0,0), a relative waypoint (1,0,0) gives the knots (5,0,0) and (6,0,0).
    if (options.relative)
        for (Vector3& p : ctx.data.points) p += start;
    ctx.data.points.reserve(ctx.data.points.size() + 2);
    ctx.data.points.insert(ctx.data.points.begin(), start);
    // Control wraps around the ends on the assumption that the last knot repeats the first.
    if (shape.closed) ctx.data.points.push_back(start);
    return TweenPath::Measure(ctx.data.points, shape, ctx.data.lengths);
}
void PathStepper::Apply(StepContext& ctx, float eased, int loop) {
    // Incremental loops shift the path by its net displacement: running from x = 0 to x = 4, loop
    // 2 is offset by 8. A closed path ends where it starts, so its offset is zero.
    Vector3 offset = loop == 0 ? Vector3(0) : (ctx.data.points.back() - ctx.data.points.front()) * float(loop);
    Vector3 position = TweenPath::PointAt(ctx.data.points, ctx.data.lengths, shape, eased) + offset;
    Transform& t = TransformOf(ctx);
    if (lookAhead <= 0) {
        t.SetPosition(position);
        return;
    }
    float ahead = eased + lookAhead;
    // On a closed path the look-ahead wraps into the next lap, so 0.95 + 0.1 becomes 0.05. On an
    // open one PointAt clamps it to the last knot.
    if (shape.closed) ahead -= std::floor(ahead);
    Vector3 direction = TweenPath::PointAt(ctx.data.points, ctx.data.lengths, shape, ahead) + offset - position;
    // At the end of an open path there is nothing ahead: keep the last orientation.
    if (glm::dot(direction, direction) < 1e-10f)
        t.SetPosition(position);
    else
        t.SetPositionAndRotation(position, LookRotation(direction));
}

float ShakeStepper::Capture(StepContext& ctx, CaptureOptions options) {
    base = TransformOf(ctx).localPosition();
    int segments = TrackSegments(vibrato, options.duration);
    auto& track = ctx.data.points;
    track.assign(size_t(segments) + 1, Vector3(0));
    Vector3 direction = RandomDirection();
    // The loop leaves the first and last entries at zero, so the shake begins and ends at `base`.
    for (int i = 1; i < segments; ++i) {
        // With 5 segments the sizes are 1, 0.75, 0.5 and 0.25. With 2 segments i is only 1, so the
        // size is 1.
        float size = fadeOut ? 1 - float(i - 1) / float(segments - 1) : 1;
        track[i] = direction * strength * size;
        direction = ReboundDirection(direction, randomness);
    }
    return -1;
}
void ShakeStepper::Apply(StepContext& ctx, float eased, int) {
    Vector3 p = base + SampleTrack(ctx.data.points, eased);
    if (snapping && eased < 1) p = glm::round(p);  // the end is the start position itself
    TransformOf(ctx).SetLocalPosition(p);
}

float PunchStepper::Capture(StepContext& ctx, CaptureOptions options) {
    base = TransformOf(ctx).localScale();
    int segments = TrackSegments(vibrato, options.duration);
    float elastic = std::clamp(elasticity, 0.0f, 1.0f);
    auto& track = ctx.data.points;
    track.assign(size_t(segments) + 1, Vector3(0));
    for (int i = 1; i < segments; ++i) {
        float size = 1 - float(i - 1) / float(segments - 1);
        // Odd entries swing toward `punch`, even ones away from it scaled by the elasticity. With
        // 5 segments and elasticity 0.5 the factors are 1, -0.375, 0.5 and -0.125.
        track[i] = punch * (i % 2 == 1 ? size : -elastic * size);
    }
    return -1;
}
void PunchStepper::Apply(StepContext& ctx, float eased, int) {
    // The offset is added to the scale, not multiplied: a punch of 0.2 peaks at 1.2 on a scale of
    // 1 and at 2.2 on a scale of 2.
    TransformOf(ctx).SetLocalScale(base + SampleTrack(ctx.data.points, eased));
}

bool SupportsFrom(const Stepper& stepper) {
    // This is a list of exclusions, so a new stepper type counts as supporting From, and through
    // SupportsRelative relative ends too, until it is named here.
    return !std::holds_alternative<DelayStepper>(stepper) && !std::holds_alternative<LookAtStepper>(stepper) &&
           !std::holds_alternative<PathStepper>(stepper) && !std::holds_alternative<ShakeStepper>(stepper) &&
           !std::holds_alternative<PunchStepper>(stepper);
}

bool SupportsRelative(const Stepper& stepper) {
    return SupportsFrom(stepper) || std::holds_alternative<PathStepper>(stepper);
}

}  // namespace engine
