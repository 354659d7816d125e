#pragma once
// The player of the older test scenes: stands on its entry route's first point and, once its
// ride is started, glides from point 1 on, turning with the ramped ride turn and firing each
// new point's prop, and keeps steering at the last point for as long as it lives.
//
// Scene fields: "moveSpeed", "rotationSpeedWaypoint", "rotationSpeedPlayer", "noRotationLimit",
// "entryRoute", "rescueRoute".
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SerializeFields.h"
#include "game/props/Route.h"

class PlayerCharacter : public engine::Component {
public:
    static constexpr float ARRIVE_DISTANCE = 0.1f;

    float moveSpeed = 5;
    float rotationSpeedWaypoint = 100;  // turn-speed ceiling, degrees per second
    float rotationSpeedPlayer = 100;    // kept for the scenes that set it; the ride does not read it
    bool noRotationLimit = false;       // likewise
    Route entryRoute;
    Route rescueRoute;

    engine::Routine CRMoveRoute();
    // Straightens the view (identity rotation) when xPercent <= 0 or threshold > 1.
    void RotateViewEdge(float xPercent, float threshold);

    void Start() override;
    SERIALIZE_FIELDS(PlayerCharacter, engine::Component);

private:
    const Route* currentRoute = nullptr;  // the route being ridden
    float _currentRotateSpeed = 0;
};
