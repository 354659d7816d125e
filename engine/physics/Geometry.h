#pragma once
// Ray casts against the primitive shapes colliders are made of, in world space.
// Every cast answers the distance along the ray's normalised direction to the first point where
// the ray enters the shape. As with Unity's Physics.Raycast, a ray that starts inside (or on the
// surface of) a shape does not hit it, and a zero direction hits nothing. When a hit is found
// and `normal` is given, it receives the unit surface normal at the hit point.
#include <optional>
#include <utility>

#include "engine/core/MathTypes.h"

namespace engine {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    // The direction is normalised, as in Unity.
    Ray(Vector3 origin, Vector3 direction);

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

std::optional<float> RaycastSphere(const Ray& ray, Vector3 center, float radius, Vector3* normal = nullptr);

// A box of the given half extents, centred on `center` and turned by `rotation`.
std::optional<float> RaycastBox(const Ray& ray, Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                Vector3* normal = nullptr);

// The capsule is every point within `radius` of the segment point0..point1; equal end points
// make it a sphere.
std::optional<float> RaycastCapsule(const Ray& ray, Vector3 point0, Vector3 point1, float radius,
                                    Vector3* normal = nullptr);

// Two-sided infinite plane; the normal given back faces the side the ray came from.
std::optional<float> RaycastPlane(const Ray& ray, Vector3 planeNormal, Vector3 pointOnPlane,
                                  Vector3* normal = nullptr);

// End points of a Unity CapsuleCollider in its own space: `direction` 0, 1 or 2 is the x, y or
// z axis, and a height below twice the radius leaves a sphere.
std::pair<Vector3, Vector3> CapsuleEndPoints(Vector3 center, float radius, float height, int direction);

}  // namespace engine
