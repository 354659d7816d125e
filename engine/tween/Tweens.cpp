/*
 * Builds configured steppers and hands them to the current TweenManager, returning the tween's
 * handle. A null transform or float pointer, a missing getter or setter, or an absent manager logs
 * an error and yields an empty Tween instead. Transform shortcuts funnel through OnTransform and
 * accessor shortcuts through OnValue. The start values passed here are placeholders that the
 * stepper's Capture replaces, so a shortcut settles only the end value and the options.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine::Tweens {
namespace {
// The manager is looked up anew for every tween and may be null, so callers must test the result
// before using it. `what` is the shortcut's name for the log.
TweenManager* Manager(const char* what) {
    TweenManager* manager = TweenManager::Current();
    if (!manager) Log::Error("Tweens::{}: no TweenManager exists; nothing is tweened", what);
    return manager;
}

// The transform becomes the tween's target, which makes it both the key for Kill and the watched
// owner that the steppers cast back to Transform. Steppers that need a Transform must therefore be
// started through here. `points` is filled only for paths.
Tween OnTransform(const char* what, Transform* transform, const Stepper& stepper, float duration,
                  std::span<const Vector3> points = {}) {
    if (!transform) {
        Log::Error("Tweens::{}: the transform is null; nothing is tweened", what);
        return {};
    }
    TweenManager* manager = Manager(what);
    return manager ? manager->Start(stepper, duration, TweenTarget(transform), {}, points) : Tween{};
}

// For steppers that read and write through an accessor; its type must match the one the stepper
// asks for in Capture and Apply. The target is passed on as given, so with an empty one the tween
// watches no object.
Tween OnValue(const char* what, const Stepper& stepper, float duration, TweenTarget target, AnyAccessor accessor) {
    TweenManager* manager = Manager(what);
    return manager ? manager->Start(stepper, duration, target, std::move(accessor)) : Tween{};
}

Tween Vector(const char* what, Transform* transform, TransformProperty property, Vector3 to, float duration) {
    return OnTransform(what, transform, TransformStepper{Vector3(0), to, property}, duration);
}

Tween Axis(const char* what, Transform* transform, TransformProperty property, uint8_t axis, float to,
           float duration) {
    // The axis indexes a Vector3, so it must be 0, 1 or 2.
    return OnTransform(what, transform, TransformAxisStepper{0, to, property, axis}, duration);
}

Tween Euler(const char* what, Transform* transform, bool local, Vector3 euler, float duration, RotateMode mode) {
    // Euler angles tweened as numbers keep whole turns. For (0, 720, 0) from no rotation this
    // branch spins twice, while the quaternion below equals the starting orientation and nothing
    // turns.
    if (mode == RotateMode::FastBeyond360)
        return Vector(what, transform, local ? TransformProperty::LocalEulerAngles : TransformProperty::EulerAngles,
                      euler, duration);
    return OnTransform(what, transform, RotationStepper{Quaternion(1, 0, 0, 0), EulerToQuat(euler), local}, duration);
}

// Both ShakePosition overloads end here. `base` is not set because Capture fills it from the local
// position.
Tween Shake(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
            bool fadeOut) {
    ShakeStepper shake;
    shake.strength = strength;
    shake.vibrato = float(vibrato);
    shake.randomness = randomness;
    shake.snapping = snapping;
    shake.fadeOut = fadeOut;
    // The offset track already holds the swings and their fading, so a linear ease keeps the
    // swings evenly spaced in time.
    return OnTransform("ShakePosition", transform, shake, duration).SetEase(Ease::Linear);
}
}  // namespace

// `to` is a world position. The start is read when the tween captures, not at this call, so
// movement in between is taken into account.
Tween Move(Transform* t, Vector3 to, float duration) {
    return Vector("Move", t, TransformProperty::Position, to, duration);
}
Tween LocalMove(Transform* t, Vector3 to, float duration) {
    return Vector("LocalMove", t, TransformProperty::LocalPosition, to, duration);
}
Tween MoveX(Transform* t, float to, float duration) {
    return Axis("MoveX", t, TransformProperty::Position, 0, to, duration);
}
Tween MoveY(Transform* t, float to, float duration) {
    return Axis("MoveY", t, TransformProperty::Position, 1, to, duration);
}
Tween MoveZ(Transform* t, float to, float duration) {
    return Axis("MoveZ", t, TransformProperty::Position, 2, to, duration);
}
Tween LocalMoveX(Transform* t, float to, float duration) {
    return Axis("LocalMoveX", t, TransformProperty::LocalPosition, 0, to, duration);
}
Tween LocalMoveY(Transform* t, float to, float duration) {
    return Axis("LocalMoveY", t, TransformProperty::LocalPosition, 1, to, duration);
}
Tween LocalMoveZ(Transform* t, float to, float duration) {
    return Axis("LocalMoveZ", t, TransformProperty::LocalPosition, 2, to, duration);
}

Tween Rotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    return Euler("Rotate", t, false, euler, duration, mode);
}
Tween LocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    return Euler("LocalRotate", t, true, euler, duration, mode);
}
// Pass a unit quaternion: AngleBetween normalises its own copies, but WriteRotation interpolates
// and writes the value without normalising it.
Tween RotateQuaternion(Transform* t, Quaternion to, float duration) {
    return OnTransform("RotateQuaternion", t, RotationStepper{Quaternion(1, 0, 0, 0), to, false}, duration);
}
Tween LocalRotateQuaternion(Transform* t, Quaternion to, float duration) {
    return OnTransform("LocalRotateQuaternion", t, RotationStepper{Quaternion(1, 0, 0, 0), to, true}, duration);
}

// The point is stored by value and the direction is worked out once, on capture, so the turn does
// not follow a point or a transform that moves afterwards.
Tween LookAt(Transform* t, Vector3 worldPoint, float duration, AxisConstraint constraint) {
    LookAtStepper look;
    look.point = worldPoint;
    look.constraint = constraint;
    return OnTransform("LookAt", t, look, duration);
}

Tween Scale(Transform* t, float to, float duration) {
    // The single number is spread over x, y and z, so a non-uniform scale ends up uniform.
    return Vector("Scale", t, TransformProperty::LocalScale, Vector3(to), duration);
}
Tween Scale(Transform* t, Vector3 to, float duration) {
    return Vector("Scale", t, TransformProperty::LocalScale, to, duration);
}

// The float must outlive the tween, since a bare pointer cannot be watched. Naming the Object that
// owns it as the target gets the tween dropped when that object is destroyed.
Tween To(float* value, float to, float duration, TweenTarget target) {
    if (!value) {
        Log::Error("Tweens::To: the float pointer is null; nothing is tweened");
        return {};
    }
    // Without a target the pointer itself becomes the key, so Kill and IsTweening can find the
    // tween by the float's address.
    if (!target.key) target.key = value;
    TweenManager* manager = Manager("To");
    return manager ? manager->Start(FloatPointerStepper{value, 0, to}, duration, target) : Tween{};
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
         TweenTarget target) {
    // Calling an empty std::function throws, so both are checked here, where the caller is still
    // known, and not on the first step.
    if (!getter || !setter) {
        Log::Error("Tweens::To: a getter and a setter are both needed; nothing is tweened");
        return {};
    }
    // No key is made up for accessor tweens: without a target the key stays null, and the returned
    // handle is the way to reach the tween.
    return OnValue("To", AccessorStepper<float>{0, to}, duration, target,
                   Accessor<float>{std::move(getter), std::move(setter)});
}

Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration,
         TweenTarget target) {
    if (!getter || !setter) {
        Log::Error("Tweens::To: a getter and a setter are both needed; nothing is tweened");
        return {};
    }
    return OnValue("To", AccessorStepper<Vector3>{Vector3(0), to}, duration, target,
                   Accessor<Vector3>{std::move(getter), std::move(setter)});
}

Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration,
              TweenTarget target) {
    if (!getter || !setter) {
        Log::Error("Tweens::ToColor: a getter and a setter are both needed; nothing is tweened");
        return {};
    }
    // The four channels are interpolated without clamping, so an eased progress beyond 0..1 can
    // hand the setter values outside the range of the two colours.
    return OnValue("ToColor", AccessorStepper<Color>{Color{}, to}, duration, target,
                   Accessor<Color>{std::move(getter), std::move(setter)});
}

Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration,
           TweenTarget target) {
    if (!getter || !setter) {
        Log::Error("Tweens::Fade: a getter and a setter are both needed; nothing is tweened");
        return {};
    }
    // The accessor carries a whole Color although only alpha is tweened, because AlphaStepper
    // reads the colour, replaces its alpha and writes it back.
    return OnValue("Fade", AlphaStepper{0, alpha}, duration, target,
                   Accessor<Color>{std::move(getter), std::move(setter)});
}

Tween DelayedCall(float seconds, std::function<void()> callback, bool unscaled) {
    TweenManager* manager = Manager("DelayedCall");
    if (!manager) return {};
    // DelayStepper changes nothing, so the tween serves purely as a timer and its completion runs
    // the callback. It has no target, so it is not tied to the life of any object.
    return manager->Start(DelayStepper{}, seconds, {})
        .SetEase(Ease::Linear)
        .SetUpdate(unscaled)
        .OnComplete(std::move(callback));
}

// The waypoints leave out the start, which Capture puts in front: 3 waypoints make 4 knots and 3
// segments, and a curve at resolution 10 then has 31 length entries. A resolution below 1 is
// treated as 1, and linear paths ignore it. The path starts out open and without look-ahead.
Tween Path(Transform* t, std::span<const Vector3> waypoints, float duration, PathType type, int resolution) {
    PathStepper path;
    path.shape.type = type;
    path.shape.resolution = resolution;
    return OnTransform("Path", t, path, duration, waypoints);
}

// Strength scales the random direction per component, so (1, 0, 0) shakes along local x only.
Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    return Shake(t, duration, strength, vibrato, randomness, snapping, fadeOut);
}

Tween ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    return Shake(t, duration, Vector3(strength), vibrato, randomness, snapping, fadeOut);
}

// `punch` is the offset of the first and largest swing. With vibrato 10 over 0.5 s there are 5
// segments, so that peak comes after 0.1 s.
Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    PunchStepper stepper;
    stepper.punch = punch;
    stepper.vibrato = float(vibrato);
    stepper.elasticity = elasticity;
    return OnTransform("PunchScale", t, stepper, duration).SetEase(Ease::Linear);
}

}  // namespace engine::Tweens
