#pragma once
// What the level flow asks of the player rig in the main scene. The rig's component
// implements it; the level controller takes the first implementation in the loaded scenes.
#include <vector>

#include "engine/core/Routine.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine
class PlayerEntryWayPoint;

class ILevelPlayer {
public:
    virtual ~ILevelPlayer() = default;

    // The component that carries the rig (its transform and routines).
    virtual engine::Component& component() = 0;

    virtual void SetWayPoints(PlayerEntryWayPoint* entryRoute) = 0;
    // On the route's first point, tools hidden.
    virtual void GotoStartPoint() = 0;
    // The entry ride; ends with LevelManger::ReadyToPlay().
    virtual engine::Routine CRMoveRoute() = 0;
    // The rescue ride after a win.
    virtual engine::Routine CRMoveRescue() = 0;
    // The scanner, the ray gun and the tool switch, which shrink away when a level is decided.
    virtual std::vector<engine::Transform*> Tools() = 0;
};
