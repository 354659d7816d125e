#pragma once
// A sphere collider of `radius` around `center`, in local units. In the world its radius
// grows with the largest magnitude of the lossy scale's axes, as in Unity, so it stays a sphere.
// Scene fields: "center", "radius", with the base's "enabled", "isTrigger".
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    SERIALIZE_FIELDS(SphereCollider, Collider);

protected:
    ShapeKey Key() const override { return {center.x, center.y, center.z, radius, 0, 0, 0, 0}; }
    Bounds BuildWorldShape(const Transform& transform) const override;
    std::optional<float> CastWorldShape(const Ray& ray, Vector3* normal) const override;

private:
    mutable Vector3 _worldCenter{0, 0, 0};
    mutable float _worldRadius = 0.5f;
};

}  // namespace engine
