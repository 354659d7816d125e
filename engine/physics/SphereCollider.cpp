/*
 * Turns a sphere in local units into a stored world centre and radius, then casts rays against
 * those stored values, so BuildWorldShape has to run before CastWorldShape can answer for the
 * current transform.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/Geometry.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SerializeFields(Archive& archive) {
    archive.Field("center", center);
    archive.Field("radius", radius);
}

Bounds SphereCollider::BuildWorldShape(const Transform& transform) const {
    Vector3 scale = glm::abs(transform.lossyScale());
    _worldCenter = transform.TransformPoint(center);
    // Absolute values keep the radius positive under mirroring: radius 0.5 with scale (1, -3, 2)
    // gives 1.5.
    _worldRadius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    Vector3 extents(_worldRadius);
    return {_worldCenter - extents, _worldCenter + extents};
}

std::optional<float> SphereCollider::CastWorldShape(const Ray& ray, Vector3* normal) const {
    return RaycastSphere(ray, _worldCenter, _worldRadius, normal);
}

}  // namespace engine
