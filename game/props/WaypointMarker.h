#pragma once
// WaypointController: the marker object of an entry route point, a child of the route, naming
// the prop its point fires. PlayerEntryWayPoint::Convert reads the markers into the route.
// (The file is named apart from WayPointController.h: the two names differ only in case.)
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/SerializeFields.h"
#include "game/core/Triggerable.h"

class WaypointController : public engine::Component {
public:
    engine::Ref<Triggerable> triggerable;

    // Of its own object, in the world.
    engine::Vector3 position() const;
    engine::Quaternion rotation() const;

    SERIALIZE_FIELDS(WaypointController, engine::Component);
};
