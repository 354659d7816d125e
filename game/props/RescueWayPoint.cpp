/*
 * Registers a component whose one serialized field is its reference to a WayPointController.
 */
#include "game/props/RescueWayPoint.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/props/WayPointController.h"

REGISTER_COMPONENT(RescueWayPoint);

void RescueWayPoint::SerializeFields(engine::Archive& a) { a.Field("wayPointController", wayPointController); }
