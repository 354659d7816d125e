/*
 * Solves for the distance at which a ray first enters a sphere, box, capsule or plane. Each cast
 * normalises the direction and rejects degenerate input first, so a returned distance is positive
 * and in world units. The capsule combines a cylinder test with SphereEntry on both ends, and
 * CapsuleEndPoints gives the segment it takes. The functions share no state, and an output normal
 * is written only on a hit.
 */
#include "engine/physics/Geometry.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {
constexpr float PARALLEL_EPSILON = 1e-8f;

// The casts accept rays whose direction was assigned directly, so they normalise it themselves.
std::optional<Vector3> UnitDirection(const Ray& ray) {
    float length = glm::length(ray.direction);
    if (!(length > 1e-12f)) return std::nullopt;
    return ray.direction / length;
}

// `direction` is unit length.
std::optional<float> SphereEntry(Vector3 origin, Vector3 direction, Vector3 center, float radius) {
    Vector3 offset = origin - center;
    float c = glm::dot(offset, offset) - radius * radius;
    if (c <= 0.0f) return std::nullopt;  // starts inside or on the surface
    float b = glm::dot(offset, direction);
    if (b > 0.0f) return std::nullopt;  // heading away
    // The nearer root of t*t + 2bt + c = 0 is the entry. From (0, 0, -5) along z at a unit sphere
    // around the origin, b = -5 and c = 24, so the discriminant is 1 and the distance 5 - 1 = 4.
    float discriminant = b * b - c;
    if (discriminant < 0.0f) return std::nullopt;
    return -b - std::sqrt(discriminant);
}

float SegmentDistanceSquared(Vector3 point, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float lengthSquared = glm::dot(ab, ab);
    // Equal end points would divide by zero; t = 0 then measures to a.
    float t = lengthSquared > 0.0f ? Clamp01(glm::dot(point - a, ab) / lengthSquared) : 0.0f;
    Vector3 d = point - (a + ab * t);
    return glm::dot(d, d);
}
}  // namespace

Ray::Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction) {
    float length = glm::length(direction);
    // A direction too short to normalise is kept as given, and the casts find nothing with it.
    if (length > 1e-12f) this->direction = direction / length;
}

std::optional<float> RaycastSphere(const Ray& ray, Vector3 center, float radius, Vector3* normal) {
    auto direction = UnitDirection(ray);
    if (!direction || !(radius > 0.0f)) return std::nullopt;
    auto distance = SphereEntry(ray.origin, *direction, center, radius);
    if (distance && normal) *normal = glm::normalize(ray.origin + *direction * *distance - center);
    return distance;
}

std::optional<float> RaycastBox(const Ray& ray, Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                Vector3* normal) {
    auto worldDirection = UnitDirection(ray);
    if (!worldDirection) return std::nullopt;
    // Slab test in the box's own frame, where it is axis aligned.
    Quaternion toLocal = glm::inverse(rotation);
    Vector3 origin = toLocal * (ray.origin - center);
    // A rotation keeps lengths, so distances found in this frame hold in the world.
    Vector3 direction = toLocal * *worldDirection;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        float h = std::abs(halfExtents[axis]);
        // No division for a ray along the slab: it misses if it starts outside, and otherwise this
        // axis puts no limit on enter or exit.
        if (std::abs(direction[axis]) < PARALLEL_EPSILON) {
            if (origin[axis] < -h || origin[axis] > h) return std::nullopt;
            continue;
        }
        float t0 = (-h - origin[axis]) / direction[axis];
        float t1 = (h - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        // The latest entry and the earliest exit bound the part inside the box. From (0, 0, -5)
        // along z at half extents of 1, enter is 4 and exit 6; enter past exit is a miss.
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
        }
        exit = std::min(exit, t1);
    }
    // enter <= 0 means the origin is already inside every slab.
    if (enterAxis < 0 || enter > exit || enter <= 0.0f) return std::nullopt;
    if (normal) {
        Vector3 local(0, 0, 0);
        local[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
        *normal = rotation * local;
    }
    return enter;
}

std::optional<float> RaycastCapsule(const Ray& ray, Vector3 point0, Vector3 point1, float radius,
                                    Vector3* normal) {
    auto direction = UnitDirection(ray);
    if (!direction || !(radius > 0.0f)) return std::nullopt;
    if (SegmentDistanceSquared(ray.origin, point0, point1) <= radius * radius) return std::nullopt;

    // The origin is outside every piece, so the first entry into any of them is the answer: the
    // side of the cylinder between the end points, or one of the two end spheres.
    std::optional<float> best;
    Vector3 bestNormal(0, 0, 0);
    Vector3 axis = point1 - point0;
    Vector3 offset = ray.origin - point0;
    float axisAxis = glm::dot(axis, axis);
    // Quadratic for the infinite cylinder, scaled by |axis|^2; the cross products keep a, b and c
    // accurate when the ray runs nearly along the axis.
    Vector3 across = glm::cross(axis, *direction);
    Vector3 offsetAcross = glm::cross(axis, offset);
    float a = glm::dot(across, across);
    // a shrinks with the square of the sine of the angle to the axis, so the limit is relative to
    // the axis length. A ray along the axis can enter only through an end sphere, and equal end
    // points leave just the spheres.
    if (axisAxis > 0.0f && a > 1e-12f * axisAxis) {
        float b = glm::dot(offsetAcross, across);
        float c = glm::dot(offsetAcross, offsetAcross) - radius * radius * axisAxis;
        float discriminant = b * b - a * c;
        if (discriminant >= 0.0f) {
            // With ends (0, -1, 0) and (0, 1, 0), radius 0.5 and a ray from (-3, 0, 0) along x, a
            // = 4, b = -12 and c = 35, so t = (12 - 2) / 4 = 2.5.
            float t = (-b - std::sqrt(discriminant)) / a;
            // along runs from 0 at point0 to axisAxis at point1; a hit beyond either end is left
            // to the spheres.
            float along = glm::dot(axis, offset + *direction * t);
            if (t > 0.0f && along >= 0.0f && along <= axisAxis) {
                best = t;
                Vector3 hit = ray.origin + *direction * t;
                bestNormal = glm::normalize(hit - (point0 + axis * (along / axisAxis)));
            }
        }
    }
    for (Vector3 cap : {point0, point1}) {
        auto t = SphereEntry(ray.origin, *direction, cap, radius);
        if (t && (!best || *t < *best)) {
            best = t;
            bestNormal = glm::normalize(ray.origin + *direction * *t - cap);
        }
    }
    if (best && normal) *normal = bestNormal;
    return best;
}

std::optional<float> RaycastPlane(const Ray& ray, Vector3 planeNormal, Vector3 pointOnPlane, Vector3* normal) {
    auto direction = UnitDirection(ray);
    float normalLength = glm::length(planeNormal);
    if (!direction || !(normalLength > 1e-12f)) return std::nullopt;
    Vector3 n = planeNormal / normalLength;
    float approach = glm::dot(*direction, n);
    if (std::abs(approach) < PARALLEL_EPSILON) return std::nullopt;
    // From (0, 2, 0) straight down to the plane y = 0 this is -2 / -1 = 2; a plane behind the ray
    // gives a negative t.
    float t = glm::dot(pointOnPlane - ray.origin, n) / approach;
    if (!(t > 0.0f)) return std::nullopt;
    if (normal) *normal = approach < 0.0f ? n : -n;
    return t;
}

std::pair<Vector3, Vector3> CapsuleEndPoints(Vector3 center, float radius, float height, int direction) {
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleEndPoints: direction {} is not 0 (x), 1 (y) or 2 (z); using y", direction);
        direction = 1;
    }
    Vector3 offset(0, 0, 0);
    // Height 2 and radius 0.5 put the ends 0.5 from the centre; height 0.8 would give -0.1,
    // clamped to 0.
    offset[direction] = std::max(height * 0.5f - radius, 0.0f);
    return {center - offset, center + offset};
}

}  // namespace engine
