#pragma once
// Holds an escape route for the character; running it only takes the base step's one frame
// (no delay, the route is not read).
//
// Scene fields: "waypoints".
#include <vector>

#include "game/props/Route.h"
#include "game/scripts/ScriptedAction.h"

class SAChangeEscapeRoute : public ScriptedAction {
public:
    std::vector<Waypoint> waypoints;

    SERIALIZE_FIELDS(SAChangeEscapeRoute, ScriptedAction);
};
