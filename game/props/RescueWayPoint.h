#pragma once
// Marks a rescue level: the rig rides its route after the win.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SerializeFields.h"

class WayPointController;

class RescueWayPoint : public engine::Component {
public:
    engine::Ref<WayPointController> wayPointController;  // holds the rescue route

    SERIALIZE_FIELDS(RescueWayPoint, engine::Component);
};
