/*
 * Places a player on the first point of its route and, in a coroutine its caller must start, moves
 * and turns it toward one goal point at a time. Position and rotation advance together each frame,
 * the turn speed carrying over between frames in a member that is zeroed when a ride begins.
 */
#include "game/props/PlayerCharacter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/RideTurn.h"

REGISTER_COMPONENT(PlayerCharacter);

void PlayerCharacter::SerializeFields(engine::Archive& a) {
    a.Field("moveSpeed", moveSpeed);
    a.Field("rotationSpeedWaypoint", rotationSpeedWaypoint);
    a.Field("rotationSpeedPlayer", rotationSpeedPlayer);
    a.Field("noRotationLimit", noRotationLimit);
    a.Field("entryRoute", entryRoute);
    a.Field("rescueRoute", rescueRoute);
}

void PlayerCharacter::Start() {
    if (entryRoute.waypoints.empty()) {
        engine::Log::Warning("PlayerCharacter '{}': no entry route to stand on", gameObject()->name);
        return;
    }
    transform()->SetPosition(entryRoute.WaypointPos(0));
    transform()->SetRotation(entryRoute.WaypointRot(0));
}

engine::Routine PlayerCharacter::CRMoveRoute() {
    currentRoute = &entryRoute;
    size_t count = currentRoute->waypoints.size();
    if (count == 0) co_return;
    engine::Transform* self = transform();
    _currentRotateSpeed = 0;
    // Point 1 is the first goal, or point 0 when the route has no other.
    size_t index = std::min<size_t>(1, count - 1);
    // A prop fires when its point becomes the goal, not on arrival there.
    if (Triggerable* prop = currentRoute->waypoints[index].triggerable.Get()) prop->Trigger();
    for (;;) {
        float dt = engine::Time::deltaTime();
        count = currentRoute->waypoints.size();
        if (index >= count) co_return;  // the route lost points meanwhile
        engine::Vector3 goal = currentRoute->WaypointPos(index);
        // The last point never passes the second test, so it stays the goal and its prop is not
        // fired again.
        if (glm::distance(self->position(), goal) < ARRIVE_DISTANCE && index + 1 < count) {
            ++index;
            goal = currentRoute->WaypointPos(index);
            if (Triggerable* prop = currentRoute->waypoints[index].triggerable.Get()) prop->Trigger();
        }
        self->SetPosition(engine::MoveTowards(self->position(), goal, moveSpeed * dt));
        // From rest with 0.02 s frames the speed gains 2.4 each frame, so the first turn is at
        // most 0.048 degrees and the ceiling of 100 is reached after 42 frames.
        RideTurn::Step(self, currentRoute->WaypointRot(index), _currentRotateSpeed, rotationSpeedWaypoint, dt);
        co_await engine::NextFrame{};
    }
}

void PlayerCharacter::RotateViewEdge(float xPercent, float threshold) {
    if (xPercent <= 0 || threshold > 1) transform()->SetRotation(engine::Quaternion(1, 0, 0, 0));
}
