/*
 * Binds the route and its flag to the archive under fixed field names; there is no run-time
 * behaviour here.
 */
#include "game/props/WayPointController.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(WayPointController);

void WayPointController::SerializeFields(engine::Archive& a) {
    a.Field("waypoints", waypoints);
    a.Field("isIncludeObjectPosition", isIncludeObjectPosition);
}
