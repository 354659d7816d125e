/*
 * Builds an entry route's point list from the child transforms placed under it, and names the
 * fields saved with the scene.
 */
#include "game/core/PlayerEntryWayPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/TypeRegistry.h"
#include "game/props/WaypointMarker.h"

REGISTER_COMPONENT(PlayerEntryWayPoint);

void PlayerEntryWayPoint::SerializeFields(engine::Archive& a) {
    a.Field("waypoints", waypoints);
    a.Field("leftYRotation", leftYRotation);
    a.Field("rightYRotation", rightYRotation);
}

void PlayerEntryWayPoint::Convert() {
    // Emptied first, so converting again replaces the points instead of adding a second set.
    waypoints.clear();
    engine::Transform* route = transform();
    for (int i = 0; i < route->childCount(); ++i) {
        engine::Transform* child = route->GetChild(i);
        CharacterWaypoint& point = waypoints.emplace_back();
        point.position = child->position();
        point.eulerAngles = child->eulerAngles();
        // A child without a marker still becomes a point, only with no prop set here.
        if (auto* marker = child->gameObject()->GetComponent<WaypointController>()) point.triggerable = marker->triggerable;
    }
}
