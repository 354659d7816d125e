#pragma once
// Shortcuts that start a tween in TweenManager::Current() and return its handle:
//   Tweens::Scale(icon, 1.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(i * 0.1f);
// Start values are read when the tween starts (its first step after the delay), not here.
// Transform tweens target the transform (Kill(transform) stops them) and die silently with it.
// With no transform, or no current manager, the error is logged and the handle is inert.
//
// Classes with a colour or a float (materials, images, canvas groups) add one-line shortcuts
// over To / ToColor / Fade, passing themselves as the target.
#include <functional>
#include <span>

#include "engine/core/MathTypes.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Transform;

namespace Tweens {

Tween Move(Transform* transform, Vector3 to, float duration);
Tween LocalMove(Transform* transform, Vector3 to, float duration);
// One axis of the position; the other two stay free for other tweens and code.
Tween MoveX(Transform* transform, float to, float duration);
Tween MoveY(Transform* transform, float to, float duration);
Tween MoveZ(Transform* transform, float to, float duration);
Tween LocalMoveX(Transform* transform, float to, float duration);
Tween LocalMoveY(Transform* transform, float to, float duration);
Tween LocalMoveZ(Transform* transform, float to, float duration);

// Euler angles in degrees; RotateMode::Fast takes the shortest way to the orientation.
Tween Rotate(Transform* transform, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* transform, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform* transform, Quaternion to, float duration);
Tween LocalRotateQuaternion(Transform* transform, Quaternion to, float duration);
// Turns to face `worldPoint` (as seen from where the transform is when the tween starts), with
// world up as up. A constraint keeps the other Euler angles: AxisConstraint::Y turns about the
// vertical only.
Tween LookAt(Transform* transform, Vector3 worldPoint, float duration,
             AxisConstraint constraint = AxisConstraint::None);

// Local scale.
Tween Scale(Transform* transform, float to, float duration);
Tween Scale(Transform* transform, Vector3 to, float duration);

// A float in place; the pointer itself is the target unless another is given.
Tween To(float* value, float to, float duration, TweenTarget target = {});
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
         TweenTarget target = {});
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration,
         TweenTarget target = {});
Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration,
              TweenTarget target = {});
// Only the alpha; the other channels are read back every step.
Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration,
           TweenTarget target = {});

// Calls `callback` after `seconds`, by default on unscaled time (it fires while paused).
Tween DelayedCall(float seconds, std::function<void()> callback, bool unscaled = true);

// World-space path from the current position through `waypoints`. With SetSpeedBased() the
// duration is a speed; SetPathClosed() returns to the start; SetLookAt(f) faces ahead.
Tween Path(Transform* transform, std::span<const Vector3> waypoints, float duration,
           PathType type = PathType::Linear, int resolution = 10);

// Random local-position offsets within `strength` of the start, `vibrato` per second, each
// direction within `randomness` degrees of the reverse of the last, shrinking to nothing when
// fadeOut; ends exactly at the start position. Linear ease unless set otherwise.
Tween ShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform* transform, float duration, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
// Local scale swings out by `punch` and back, `vibrato` swings per second, shrinking; ends
// exactly at the start scale. Linear ease unless set otherwise.
Tween PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

}  // namespace Tweens
}  // namespace engine
