#pragma once
// A minimal rigid body: gravity and velocity move its transform in the fixed step
// (Physics::Step), and it comes to rest on the ground plane (Physics::groundHeight) when the
// lowest point of its solid colliders, or its position when it has none, reaches it. A landing
// stops the body: there is no bounce, sliding, rotation or body-to-body contact. A kinematic
// body is left where its transform puts it (carried items).
// Scene fields: "mass", "drag", "useGravity", "isKinematic" (Unity's names).
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;  // linear damping per second
    bool useGravity = true;
    bool isKinematic = false;
    Vector3 velocity{0, 0, 0};  // world units per second

    // Force and Acceleration act over the next fixed step; Impulse and VelocityChange change
    // the velocity at once. A kinematic body ignores forces, as in Unity.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    void OnEnable() final;
    void OnDisable() final;
    SERIALIZE_FIELDS(Rigidbody, Component);

private:
    friend class Physics;

    void Advance(float dt);
    float BottomHeight() const;
    float SafeMass() const;

    Vector3 _pendingAcceleration{0, 0, 0};  // from Force and Acceleration, cleared each step
    int _physicsIndex = -1;  // slot in Physics' list of live bodies
};

}  // namespace engine
