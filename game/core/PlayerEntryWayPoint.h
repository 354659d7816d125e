#pragma once
// The entry route of a level scene: the rig starts on point 0 and rides to the last point.
#include <vector>

#include "game/core/CharacterWaypoint.h"
#include "engine/core/Component.h"

class PlayerEntryWayPoint : public engine::Component {
public:
    // The entry route whose component woke last.
    static PlayerEntryWayPoint* I() { return _last.Get(); }

    std::vector<CharacterWaypoint> waypoints;
    float leftYRotation = 80;   // how far the view may turn from the last point's heading
    float rightYRotation = 80;

    // Authoring: rebuilds `waypoints` from the direct children in order, each child's world
    // position and angles and the prop its WaypointController names.
    void Convert();

    void Awake() override { _last = this; }
    SERIALIZE_FIELDS(PlayerEntryWayPoint, engine::Component);

private:
    static inline engine::Ref<PlayerEntryWayPoint> _last;
};
