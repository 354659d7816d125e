/*
 * Reads the pose from the transform of the marker's own object on each call, so a marker that has
 * moved reports its new place.
 */
#include "game/props/WaypointMarker.h"

#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(WaypointController);

void WaypointController::SerializeFields(engine::Archive& a) { a.Field("triggerable", triggerable); }

engine::Vector3 WaypointController::position() const { return transform()->position(); }

engine::Quaternion WaypointController::rotation() const { return transform()->rotation(); }
