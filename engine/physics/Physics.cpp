/*
 * Answers ray casts by walking a list of colliders and moves the listed bodies forward by one
 * step. Prepare normalises the ray once; each collider then passes the layer and trigger filter, a
 * refresh of its world shape, a box test and last the exact shape test. Add and Remove maintain
 * the two lists together with the slot number stored in each member. Removal changes the order of
 * a list, so nothing may depend on the order of registration. The lists are shared without a lock,
 * so casts, steps and registration belong on one thread.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
// Widens the bounds in the broad phase so rounding never drops a grazing hit the exact
// shape test would find.
constexpr float BROAD_PHASE_MARGIN = 1e-4f;
// Compared with the components of a unit direction: below it, a ray drifts less than 0.001 units
// sideways over 100,000 units, so the axis counts as parallel.
constexpr float PARALLEL_EPSILON = 1e-8f;

// The pointers are not owned. An object has to leave its list before it is destroyed, as
// Rigidbody's destructor sees to, or the next cast or step would follow a dangling pointer.
struct LiveObjects {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
};

// Built on first use, so a call made during static initialisation of another source file still
// finds the lists constructed.
LiveObjects& Live() {
    static LiveObjects live;
    return live;
}

// Lists keep each member's slot in the member itself, so leaving is a swap with the last.
template <class T>
void Insert(std::vector<T*>& list, T* item, int T::*slot) {
    // A slot of 0 or more means already listed. A second entry would be out of reach of Erase,
    // because the member remembers one slot only.
    if (item->*slot >= 0) return;
    item->*slot = int(list.size());
    list.push_back(item);
}

template <class T>
void Erase(std::vector<T*>& list, T* item, int T::*slot) {
    int index = item->*slot;
    // A slot of -1 means not listed, which makes a repeated removal harmless to the list.
    if (index < 0) return;
    T* last = list.back();
    // Erasing A from [A, B, C] writes C into slot 0, tells C its new slot and drops the tail,
    // leaving [C, B].
    list[index] = last;
    last->*slot = index;
    list.pop_back();
    // Has to come after the swap: when the item is itself the last one, the line that updates
    // last->*slot has just written the old index back into it.
    item->*slot = -1;
}

// A ray with a unit direction and what the slab test needs of it, worked out once per cast.
struct PreparedRay {
    Ray ray;
    Vector3 inverse{0, 0, 0};
    bool parallel[3] = {};

    // Whether the ray passes through the (widened) box somewhere in [0, limit].
    bool Crosses(const Bounds& box, float limit) const {
        // Starting at 0 rejects boxes behind the origin, and starting exit at the limit rejects
        // those too far off. For a box spanning 2 to 4 along the ray, enter becomes about 2; with
        // a limit of 1, exit stays 1 and the test fails.
        float enter = 0.0f;
        float exit = limit;
        for (int axis = 0; axis < 3; ++axis) {
            float low = box.min[axis] - BROAD_PHASE_MARGIN;
            float high = box.max[axis] + BROAD_PHASE_MARGIN;
            float origin = ray.origin[axis];
            // A parallel ray never crosses this pair of planes, so it either lies between them all
            // along or misses the box.
            if (parallel[axis]) {
                if (origin < low || origin > high) return false;
                continue;
            }
            float t0 = (low - origin) * inverse[axis];
            float t1 = (high - origin) * inverse[axis];
            // With a negative direction the high plane is met first.
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            exit = std::min(exit, t1);
            if (enter > exit) return false;
        }
        return true;
    }
};

std::optional<PreparedRay> Prepare(const Ray& ray, float maxDistance) {
    float length = glm::length(ray.direction);
    // The comparisons are negated so that NaN is turned away too; an infinite maxDistance passes.
    if (!(length > 1e-12f) || !(maxDistance >= 0.0f)) return std::nullopt;
    PreparedRay prepared;
    prepared.ray.origin = ray.origin;
    // With unit length, distances come out in world units however long the caller's direction was.
    prepared.ray.direction = ray.direction / length;
    for (int axis = 0; axis < 3; ++axis) {
        float d = prepared.ray.direction[axis];
        prepared.parallel[axis] = std::abs(d) < PARALLEL_EPSILON;
        prepared.inverse[axis] = prepared.parallel[axis] ? 0.0f : 1.0f / d;
    }
    return prepared;
}

bool HitsTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    // Reached by UseGlobal only; the setting is read once at the start of each cast.
    return Physics::queriesHitTriggers;
}

bool Considered(const Collider& c, uint32_t layerMask, bool includeTriggers) {
    // Bit n of the mask stands for layer n: DefaultRaycastLayers has bit 2 clear, so layer 2 is
    // skipped. The shift is defined for layers 0 to 31 only.
    return ((layerMask >> c.layer()) & 1u) && (includeTriggers || !c.isTrigger);
}

RaycastHit MakeHit(const PreparedRay& cast, Collider* collider, float distance, Vector3 normal) {
    RaycastHit hit;
    hit.point = cast.ray.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = collider;
    return hit;
}
}  // namespace

Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    return c ? c->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

void Physics::ResetSettings() {
    gravity = Vector3(0, -9.81f, 0);
    groundHeight = 0.0f;
    queriesHitTriggers = true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    std::optional<PreparedRay> cast = Prepare(ray, maxDistance);
    if (!cast) return false;
    bool includeTriggers = HitsTriggers(triggers);
    Collider* nearest = nullptr;
    // Shrinks with each accepted hit and serves as the box test's limit: after a hit at 3, a box
    // entered at 5 is dropped without an exact test.
    float nearestDistance = maxDistance;
    Vector3 nearestNormal(0, 0, 0);
    for (Collider* c : Live().colliders) {
        if (!Considered(*c, layerMask, includeTriggers)) continue;
        // Comes before both tests because the exact one reads cached world values, as
        // SphereCollider's does.
        c->RefreshWorldShape();
        if (!cast->Crosses(c->worldBounds(), nearestDistance)) continue;
        Vector3 normal(0, 0, 0);
        // Empty means a miss. Until something is hit, a distance equal to maxDistance still
        // counts; after that only a strictly shorter one wins.
        std::optional<float> distance = c->CastWorldShape(cast->ray, &normal);
        // Ties go to the collider met first.
        if (!distance || (nearest ? *distance >= nearestDistance : *distance > nearestDistance)) continue;
        nearest = c;
        nearestDistance = *distance;
        nearestNormal = normal;
    }
    // On a miss hitInfo keeps whatever the caller had in it.
    if (!nearest) return false;
    hitInfo = MakeHit(*cast, nearest, nearestDistance, nearestNormal);
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // The full search for the nearest hit still runs; it does not stop at the first collider
    // found.
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hitInfo, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    std::optional<PreparedRay> cast = Prepare(ray, maxDistance);
    if (!cast) return hits;
    bool includeTriggers = HitsTriggers(triggers);
    for (Collider* c : Live().colliders) {
        if (!Considered(*c, layerMask, includeTriggers)) continue;
        c->RefreshWorldShape();
        // The limit stays at maxDistance here, since farther hits are wanted as well.
        if (!cast->Crosses(c->worldBounds(), maxDistance)) continue;
        Vector3 normal(0, 0, 0);
        std::optional<float> distance = c->CastWorldShape(cast->ray, &normal);
        if (distance && *distance <= maxDistance) hits.push_back(MakeHit(*cast, c, *distance, normal));
    }
    // Stable, so hits at equal distance keep list order and the first element agrees with the
    // collider Raycast picks.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(Ray(origin, direction), maxDistance, layerMask, triggers);
}

void Physics::Step(float fixedDeltaTime) {
    // Turns away zero, negative, NaN and infinite steps, which would otherwise spread into
    // velocities and positions.
    if (!(fixedDeltaTime > 0.0f) || !std::isfinite(fixedDeltaTime)) return;
    // Advancing moves transforms only; no callback runs that could change the list.
    for (Rigidbody* body : Live().bodies)
        if (!body->isKinematic) body->Advance(fixedDeltaTime);
}

void Physics::Add(Collider* collider) { Insert(Live().colliders, collider, &Collider::_physicsIndex); }
void Physics::Remove(Collider* collider) { Erase(Live().colliders, collider, &Collider::_physicsIndex); }
// The pointer to _physicsIndex is formed inside Physics because the field is private to Rigidbody,
// which names Physics as a friend; the free templates could not name it themselves.
void Physics::Add(Rigidbody* body) { Insert(Live().bodies, body, &Rigidbody::_physicsIndex); }
void Physics::Remove(Rigidbody* body) { Erase(Live().bodies, body, &Rigidbody::_physicsIndex); }

}  // namespace engine
