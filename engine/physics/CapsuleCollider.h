#pragma once
// A capsule collider: `height` end to end (caps included) along the local axis `direction`
// (0 x, 1 y, 2 z) through `center`, `radius` round it; a height below twice the radius leaves
// a sphere. In the world, as in Unity, the height scales with the lossy scale of its own axis
// and the radius with the larger of the other two.
// Scene fields: "center", "radius", "height", "direction", with the base's "enabled", "isTrigger".
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    SERIALIZE_FIELDS(CapsuleCollider, Collider);

protected:
    ShapeKey Key() const override {
        return {center.x, center.y, center.z, radius, height, float(direction), 0, 0};
    }
    Bounds BuildWorldShape(const Transform& transform) const override;
    std::optional<float> CastWorldShape(const Ray& ray, Vector3* normal) const override;

private:
    mutable Vector3 _worldPoint0{0, 0, 0};
    mutable Vector3 _worldPoint1{0, 0, 0};
    mutable float _worldRadius = 0.5f;
};

}  // namespace engine
