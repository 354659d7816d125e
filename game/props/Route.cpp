/*
 * Gives the world pose of a route point by looking up its marker object; the three readers share
 * one lookup, so an index past the end or a marker that is gone yields the origin, no turn and, as
 * forward, +Z.
 */
#include "game/props/Route.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {
const engine::Transform* Marker(const Route& route, size_t i) {
    if (i >= route.waypoints.size()) return nullptr;
    const engine::GameObject* node = route.waypoints[i].node.Get();
    return node ? node->transform() : nullptr;
}
}  // namespace

engine::Vector3 Route::WaypointPos(size_t i) const {
    const engine::Transform* t = Marker(*this, i);
    return t ? t->position() : engine::Vector3(0);
}

engine::Quaternion Route::WaypointRot(size_t i) const {
    const engine::Transform* t = Marker(*this, i);
    return t ? t->rotation() : engine::Quaternion(1, 0, 0, 0);
}

engine::Vector3 Route::WaypointForard(size_t i) const { return WaypointRot(i) * engine::Vector3(0, 0, 1); }
