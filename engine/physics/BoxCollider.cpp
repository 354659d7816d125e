/*
 * Turns the local box into a cached world centre, rotation and half extents for CastWorldShape to
 * read, so BuildWorldShape must run before a cast, which the base class sees to.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/Geometry.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SerializeFields(Archive& archive) {
    archive.Field("center", center);
    archive.Field("size", size);
}

Bounds BoxCollider::BuildWorldShape(const Transform& transform) const {
    _worldCenter = transform.TransformPoint(center);
    _worldRotation = transform.rotation();
    // Unity takes a negative size or scale as its magnitude.
    _worldHalfExtents = glm::abs(size * transform.lossyScale()) * 0.5f;
    glm::mat3 axes = glm::mat3_cast(_worldRotation);
    Vector3 extents(0, 0, 0);
    // Each matrix column is one box axis in the world. A 45 degree turn about z takes half extents
    // (1, 1, 1) to about (1.41, 1.41, 1).
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(axes[axis]) * _worldHalfExtents[axis];
    return {_worldCenter - extents, _worldCenter + extents};
}

std::optional<float> BoxCollider::CastWorldShape(const Ray& ray, Vector3* normal) const {
    return RaycastBox(ray, _worldCenter, _worldHalfExtents, _worldRotation, normal);
}

}  // namespace engine
