#pragma once
// A box collider: `size` along the object's own axes around `center`, both in local units.
// In the world it turns with the transform and stretches by its lossy scale on each axis.
// Scene fields: "center", "size" (Unity's names), with the base's "enabled", "isTrigger".
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    SERIALIZE_FIELDS(BoxCollider, Collider);

protected:
    ShapeKey Key() const override { return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0}; }
    Bounds BuildWorldShape(const Transform& transform) const override;
    std::optional<float> CastWorldShape(const Ray& ray, Vector3* normal) const override;

private:
    mutable Vector3 _worldCenter{0, 0, 0};
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    mutable Vector3 _worldHalfExtents{0.5f, 0.5f, 0.5f};
};

}  // namespace engine
