#pragma once
// The player rig in the main scene: its cameras and tools, and the two rides along the level's
// routes. Placed on the entry route's first point at hook-up with the tools hidden, it rides
// the entry route on tap to start (turning with a ramped speed, firing each point's props) and
// shows the tools on arrival; after a win in a rescue level it rides the rescue route.
//
// Scene fields: "scanner", "rayGun", "changeTool", "worldCamera", "toolCamera", "moveSpeed",
// "rotationSpeedWaypoint", "distanceToChangeToNextRotation", "currentRotateSpeed".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SerializeFields.h"
#include "game/core/CharacterWaypoint.h"
#include "game/core/ILevelPlayer.h"

namespace engine {
class Camera;
}
class ChangeTool;
class LevelController;
class PlayerEntryWayPoint;
class RayGun;
class Scanner;

class PlayerController : public engine::Component, public ILevelPlayer {
public:
    static constexpr float ARRIVE_DISTANCE = 0.1f;       // a point counts as reached within this
    static constexpr float RESCUE_SPEED_SHARE = 0.8f;
    static constexpr float TOOL_SWITCH_SCALE = 1.3f;
    static constexpr float TOOL_POP_SECONDS = 0.3f;

    float moveSpeed = 5;                 // units per second
    float rotationSpeedWaypoint = 100;   // turn-speed ceiling, degrees per second
    engine::Ref<PlayerEntryWayPoint> entryRoute;
    engine::Ref<Scanner> scanner;
    engine::Ref<RayGun> rayGun;
    engine::Ref<ChangeTool> changeTool;
    engine::Ref<engine::Camera> worldCamera;  // the level view
    engine::Ref<engine::Camera> toolCamera;   // the tool view
    // Within this distance of the goal point the rig turns to that point's angles.
    float distanceToChangeToNextRotation = 3;
    float currentRotateSpeed = 0;

    // The level's controller, found by GotoStartPoint.
    ::LevelController* LevelController() const;

    engine::Component& component() override { return *this; }
    void SetWayPoints(PlayerEntryWayPoint* route) override;
    void GotoStartPoint() override;
    engine::Routine CRMoveRoute() override;
    engine::Routine CRMoveRescue() override;
    std::vector<engine::Transform*> Tools() override;
    // Shows the tools popping in, or for an action level swings the gun into hand (the entry
    // ride's arrival; a level that starts play in place calls it itself).
    void ShowTools();

    SERIALIZE_FIELDS(PlayerController, engine::Component);

private:
    // Rides `route` from point 0 until stopped on its last point and turned to its rotation
    // goal. `rotationSource` gives the angles turned to near the first point.
    engine::Routine CRRide(std::vector<CharacterWaypoint> route, float speed, CharacterWaypoint rotationSource);
    // An action level's start: the gun swung in, then the tool switch put away.
    engine::Routine CRSwingGunIn();

    std::vector<CharacterWaypoint> _waypoints;
    engine::Ref<::LevelController> _levelController;
};
