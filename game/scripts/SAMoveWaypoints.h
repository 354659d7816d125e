#pragma once
// Walks a route: plays `movementAnim`, then moves toward each point in turn at `moveSpeed`,
// facing its motion when `rotateByPath`. A point's props fire when it becomes the goal (never
// point 0's). At a point marked `waitForRotateComplete` the walker turns toward the point's
// angles at TURN_SPEED and goes on once it faces them. The step ends one frame after the last
// point is reached, or at once when the character dies.
//
// Scene fields: "waypoints", "moveSpeed", "rotateByPath", "movementAnim", "_target" (the
// object moved; the character's own when unset).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/CharacterWaypoint.h"
#include "game/scripts/ScriptedAction.h"

namespace engine {
class Transform;
}

class SAMoveWaypoints : public ScriptedAction {
public:
    static constexpr float ARRIVAL_DISTANCE = 0.1f;
    static constexpr float ROTATION_PRECISION = 0.001f;
    static constexpr float TURN_SPEED = 360;  // degrees per second at a waitForRotateComplete point

    std::vector<CharacterWaypoint> waypoints;
    float moveSpeed = 4;  // world units per second
    bool rotateByPath = true;
    std::string movementAnim;

    engine::Routine RunScriptedAction(Character* inCharacter) override;
    SERIALIZE_FIELDS(SAMoveWaypoints, ScriptedAction);

private:
    engine::Routine Walk();

    engine::Ref<Character> _character;
    engine::Ref<engine::Transform> _target;
};
