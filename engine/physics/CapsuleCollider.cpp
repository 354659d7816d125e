/*
 * Reduces the capsule to two world end points and a radius, cached by BuildWorldShape for
 * CastWorldShape, and falls back to the y axis when the direction is out of range.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Geometry.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(CapsuleCollider);

namespace {
bool ValidDirection(int direction) { return direction >= 0 && direction <= 2; }
}  // namespace

void CapsuleCollider::SerializeFields(Archive& archive) {
    archive.Field("center", center);
    archive.Field("radius", radius);
    archive.Field("height", height);
    if (archive.Field("direction", direction) && archive.IsReading() && !ValidDirection(direction)) {
        Archive::PathScope scope(archive, "direction");
        Log::Error("{}: {}: {} is not 0 (x), 1 (y) or 2 (z); using y", archive.file(), archive.Path(), direction);
        direction = 1;
    }
}

Bounds CapsuleCollider::BuildWorldShape(const Transform& transform) const {
    // The field is public and can change after loading, so it is checked again; this const method
    // corrects only its local copy.
    int axis = direction;
    if (!ValidDirection(axis)) {
        Log::Error("CapsuleCollider of '{}': direction {} is not 0 (x), 1 (y) or 2 (z); using y", name(), axis);
        axis = 1;
    }
    Vector3 scale = glm::abs(transform.lossyScale());
    // The remainders pick the other two axes. With radius 0.5, height 2, direction 1 and scale (1,
    // 3, 2) the world radius is 0.5 * 2 = 1, the height 6, and the end points lie 3 - 1 = 2 either
    // side of the centre.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    _worldRadius = std::abs(radius) * across;
    // The end points in the object's axes but at world size, then turned and placed.
    auto [low, high] = CapsuleEndPoints(Vector3(0, 0, 0), _worldRadius, std::abs(height) * scale[axis], axis);
    Vector3 worldCenter = transform.TransformPoint(center);
    Quaternion rotation = transform.rotation();
    _worldPoint0 = worldCenter + rotation * low;
    _worldPoint1 = worldCenter + rotation * high;
    Vector3 extents(_worldRadius);
    // A capsule lies within the box around its two end spheres.
    return {glm::min(_worldPoint0, _worldPoint1) - extents, glm::max(_worldPoint0, _worldPoint1) + extents};
}

std::optional<float> CapsuleCollider::CastWorldShape(const Ray& ray, Vector3* normal) const {
    return RaycastCapsule(ray, _worldPoint0, _worldPoint1, _worldRadius, normal);
}

}  // namespace engine
