#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

REGISTER_COMPONENT(Rigidbody);

namespace {
// Unity's floor for a mass set to zero or less.
constexpr float MIN_MASS = 1e-7f;
// A resting body is not nudged by rounding in its colliders' bounds.
constexpr float REST_TOLERANCE = 1e-5f;

// Lowest world height of the solid colliders that move with `body`: those on `object` and its
// descendants, except where another body takes over a subtree.
void LowestSolidPoint(const GameObject& object, const Rigidbody& body, float& lowest) {
    for (const auto& c : object.components())
        if (auto* other = dynamic_cast<const Rigidbody*>(c.get()); other && other != &body) return;
    for (const auto& c : object.components()) {
        auto* collider = dynamic_cast<const Collider*>(c.get());
        if (collider && !collider->isTrigger && collider->isActiveAndEnabled())
            lowest = std::min(lowest, collider->bounds().min.y);
    }
    for (const auto& child : object.children()) LowestSolidPoint(*child, body, lowest);
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (_physicsIndex >= 0) Physics::Remove(this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force: _pendingAcceleration += force / SafeMass(); break;
        case ForceMode::Acceleration: _pendingAcceleration += force; break;
        case ForceMode::Impulse: velocity += force / SafeMass(); break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::OnEnable() { Physics::Add(this); }

void Rigidbody::OnDisable() {
    Physics::Remove(this);
    _pendingAcceleration = Vector3(0, 0, 0);
}

void Rigidbody::SerializeFields(Archive& archive) {
    if (archive.Field("mass", mass) && archive.IsReading() && !(mass > 0.0f)) {
        Archive::PathScope scope(archive, "mass");
        Log::Error("{}: {}: {} is not positive; using 1", archive.file(), archive.Path(), mass);
        mass = 1.0f;
    }
    archive.Field("drag", drag);
    archive.Field("useGravity", useGravity);
    archive.Field("isKinematic", isKinematic);
}

// Semi-implicit Euler, as the usual engines step: velocity first, then position with it.
void Rigidbody::Advance(float dt) {
    if (useGravity) velocity += Physics::gravity * dt;
    velocity += _pendingAcceleration * dt;
    _pendingAcceleration = Vector3(0, 0, 0);
    if (drag > 0.0f) velocity /= 1.0f + drag * dt;

    Vector3 step = velocity * dt;
    float bottom = BottomHeight();
    if (bottom + step.y < Physics::groundHeight) {
        step.y = Physics::groundHeight - bottom;
        if (std::abs(step.y) < REST_TOLERANCE) step.y = 0.0f;
        velocity = Vector3(0, 0, 0);
    }
    if (step != Vector3(0, 0, 0)) transform()->SetPosition(transform()->position() + step);
}

float Rigidbody::BottomHeight() const {
    float lowest = std::numeric_limits<float>::infinity();
    LowestSolidPoint(*gameObject(), *this, lowest);
    return lowest < std::numeric_limits<float>::infinity() ? lowest : transform()->position().y;
}

float Rigidbody::SafeMass() const { return mass > MIN_MASS ? mass : MIN_MASS; }

}  // namespace engine
