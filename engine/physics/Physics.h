#pragma once
// Ray casts against the live colliders, and the fixed step of the rigid bodies.
//
// A cast considers only colliders that are enabled on active objects (they register
// themselves), on a layer in the mask, and triggers only when asked to. Each one is tested
// first against its world bounds and only then against its exact shape; a cast allocates
// nothing (RaycastAll allocates its result). As in Unity, a ray that starts inside a shape does
// not hit it, a zero direction or a negative distance hits nothing, and a collider destroyed
// during a frame can still be hit until the end of that frame.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/physics/Geometry.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Ref<Collider> collider;

    // Of the hit collider; null once it is gone.
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class Physics {
public:
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr uint32_t AllLayers = ~0u;
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // Settings, as Unity's; ResetSettings restores these values.
    static inline Vector3 gravity{0, -9.81f, 0};
    // The floor bodies come to rest on (the plane y = groundHeight).
    static inline float groundHeight = 0.0f;
    // What QueryTriggerInteraction::UseGlobal means.
    static inline bool queriesHitTriggers = true;
    static void ResetSettings();

    // The nearest hit within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = INFINITE_DISTANCE,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance = INFINITE_DISTANCE,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = INFINITE_DISTANCE,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every hit within maxDistance, nearest first; one per collider.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance = INFINITE_DISTANCE,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Advances every live, non-kinematic body by one fixed step (after the FixedUpdate pass).
    static void Step(float fixedDeltaTime);

private:
    friend class Collider;
    friend class Rigidbody;

    static void Add(Collider* collider);
    static void Remove(Collider* collider);
    static void Add(Rigidbody* body);
    static void Remove(Rigidbody* body);
};

}  // namespace engine
