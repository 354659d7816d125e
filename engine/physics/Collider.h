#pragma once
// Base of the collider components: the shape a ray cast can hit, placed by its transform.
// A collider takes part in casts while it is enabled on an active object (it registers itself
// with Physics in OnEnable and leaves in OnDisable), on its GameObject's layer.
//
// The world shape is built from the transform's position, rotation and lossy scale and kept
// until the transform's matrix or one of the shape's fields changes, so a cast over many still
// colliders does not walk their hierarchies again.
#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class Rigidbody;
struct Ray;
struct RaycastHit;

// Axis-aligned box in world space.
struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};

    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
    Vector3 Extents() const { return (max - min) * 0.5f; }
};

class Collider : public Component {
public:
    ~Collider() override;

    // Triggers are hit by casts unless the cast asks to ignore them.
    bool isTrigger = false;

    int layer() const;
    // The Rigidbody on this object or the nearest ancestor, or null.
    Rigidbody* attachedRigidbody() const;
    // World bounds of the shape; as in Unity, empty (zero at the origin) while the collider
    // is disabled or its object inactive.
    Bounds bounds() const;
    // Casts against this collider alone, whatever its layer and trigger flag; never hits a
    // collider that is disabled or on an inactive object.
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

    void OnEnable() final;
    void OnDisable() final;
    // "enabled", "isTrigger"; the shapes add their own fields.
    SERIALIZE_FIELDS(Collider, Component);

protected:
    // The local fields that decide the world shape, with the transform; unused slots stay 0.
    using ShapeKey = std::array<float, 8>;
    virtual ShapeKey Key() const = 0;
    // Places the shape in the world for the transform's current pose; returns its bounds.
    virtual Bounds BuildWorldShape(const Transform& transform) const = 0;
    // Distance along the (unit) ray to where it enters the built shape.
    virtual std::optional<float> CastWorldShape(const Ray& ray, Vector3* normal) const = 0;

private:
    friend class Physics;

    // Rebuilds the world shape when the pose or the fields changed since the last build.
    void RefreshWorldShape() const;
    const Bounds& worldBounds() const { return _worldBounds; }

    // A cache of the world shape, refreshed by const queries.
    mutable Matrix4x4 _builtMatrix{1.0f};
    mutable ShapeKey _builtKey{};
    mutable Bounds _worldBounds;
    mutable bool _built = false;
    int _physicsIndex = -1;  // slot in Physics' list of live colliders
};

}  // namespace engine
