/*
 * Registers the entry route component and binds its points and both turn limits to scene fields.
 */
#include "game/core/PlayerEntryWayPoint.h"

#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(PlayerEntryWayPoint);

void PlayerEntryWayPoint::SerializeFields(engine::Archive& a) {
    a.Field("waypoints", waypoints);
    a.Field("leftYRotation", leftYRotation);
    a.Field("rightYRotation", rightYRotation);
}
