/*
 * Joins a collider to Physics while it is enabled and answers bounds and ray queries from a cached
 * world shape. Both queries turn away an inactive collider, then call RefreshWorldShape, which has
 * the derived class rebuild its shape if the matrix or key changed. CastWorldShape reads that
 * shape, so the refresh has to come first.
 */
#include "engine/physics/Collider.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Archive.h"

namespace engine {

// OnDisable has normally taken it off the list; this covers a teardown that skips callbacks.
Collider::~Collider() {
    if (_physicsIndex >= 0) Physics::Remove(this);
}

int Collider::layer() const { return gameObject()->layer(); }

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

Bounds Collider::bounds() const {
    if (!isActiveAndEnabled()) return {};
    RefreshWorldShape();
    return _worldBounds;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    if (!isActiveAndEnabled()) return false;
    float length = glm::length(ray.direction);
    // Written as negated comparisons so that NaN is turned away as well.
    if (!(length > 1e-12f) || !(maxDistance >= 0.0f)) return false;
    // The direction may have been assigned unnormalised; with (0, 0, 10) and a surface 5 units
    // away the distance must be 5, not 0.5.
    Ray unit = ray;
    unit.direction /= length;
    RefreshWorldShape();
    Vector3 normal(0, 0, 0);
    std::optional<float> distance = CastWorldShape(unit, &normal);
    // hitInfo is left untouched on a miss.
    if (!distance || *distance > maxDistance) return false;
    hitInfo.point = unit.GetPoint(*distance);
    hitInfo.normal = normal;
    hitInfo.distance = *distance;
    hitInfo.collider = const_cast<Collider*>(this);
    return true;
}

void Collider::OnEnable() { Physics::Add(this); }

void Collider::OnDisable() { Physics::Remove(this); }

void Collider::SerializeFields(Archive& archive) {
    archive.Field("isTrigger", isTrigger);
}

void Collider::RefreshWorldShape() const {
    const Transform& t = *transform();
    const Matrix4x4& matrix = t.localToWorldMatrix();
    // _built forces the first build: zeroed fields under an identity transform would otherwise
    // match the initial cache.
    ShapeKey key = Key();
    // Bitwise: cheaper than 24 float compares, and a NaN field does not force endless rebuilds.
    if (_built && std::memcmp(&matrix, &_builtMatrix, sizeof matrix) == 0 &&
        std::memcmp(key.data(), _builtKey.data(), sizeof key) == 0)
        return;
    _worldBounds = BuildWorldShape(t);
    _builtMatrix = matrix;
    _builtKey = key;
    _built = true;
}

}  // namespace engine
