#pragma once
// The route records of the test-scene player (PlayerCharacter): points given by marker
// objects, each with the prop it fires. Only `node` and `triggerable` are read by the ride;
// the other fields are kept for the scenes that set them.
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/serial/Archive.h"
#include "game/core/Triggerable.h"

namespace engine {
class GameObject;
}

struct PlayerTrigger {
    engine::Ref<Triggerable> triggerable;
    float triggerDelay = 0;
    bool resetTrigger = false;

    void Serialize(engine::Archive& a) {
        a.Field("triggerable", triggerable);
        a.Field("triggerDelay", triggerDelay);
        a.Field("resetTrigger", resetTrigger);
    }
};

struct Waypoint {
    engine::Ref<engine::GameObject> node;  // the marker: where to be and which way to face
    engine::Ref<Triggerable> triggerable;
    float triggerDelay = 0;
    bool resetTrigger = false;
    std::vector<PlayerTrigger> moreTriggers;
    float moveDelay = 0;

    void Serialize(engine::Archive& a) {
        a.Field("node", node);
        a.Field("triggerable", triggerable);
        a.Field("triggerDelay", triggerDelay);
        a.Field("resetTrigger", resetTrigger);
        a.Field("moreTriggers", moreTriggers);
        a.Field("moveDelay", moveDelay);
    }
};

struct Route {
    static constexpr float RIGHT_ROTATION_MAX = 24;
    static constexpr float LEFT_ROTATION_MAX = 28;

    std::vector<Waypoint> waypoints;
    float leftYRotationRange = 0;
    float rightYRotationRange = 0;

    // World pose of point i's marker; the origin and no turn for a point whose marker is gone.
    engine::Vector3 WaypointPos(size_t i) const;
    engine::Quaternion WaypointRot(size_t i) const;
    engine::Vector3 WaypointForard(size_t i) const;
    static float RotationMax(bool right) { return right ? RIGHT_ROTATION_MAX : LEFT_ROTATION_MAX; }

    void Serialize(engine::Archive& a) {
        a.Field("waypoints", waypoints);
        a.Field("leftYRotationRange", leftYRotationRange);
        a.Field("rightYRotationRange", rightYRotationRange);
    }
};
