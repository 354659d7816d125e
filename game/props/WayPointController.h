#pragma once
// Holds a route that is not the entry ride: a rescue ride's or a moving car's.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SerializeFields.h"
#include "game/core/CharacterWaypoint.h"

class WayPointController : public engine::Component {
public:
    std::vector<CharacterWaypoint> waypoints;
    bool isIncludeObjectPosition = true;  // kept for the scenes that set it; nothing reads it

    SERIALIZE_FIELDS(WayPointController, engine::Component);
};
