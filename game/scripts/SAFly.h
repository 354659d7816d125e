#pragma once
// Sends the character flying for ever round a closed path: it is put on the path's first
// point, then a path tween takes it along straight segments at `moveSpeed`, facing a little
// ahead, and starts the lap again at the end. The step ends at once; the character's death
// kills the tween with the other tweens on its transform. Run again (a loop), the step starts
// the flight afresh in place of the one under way.
//
// Scene fields: "path" (the PathComponent on this step's object when unset), "moveSpeed".
#include "engine/core/Object.h"
#include "engine/tween/PathComponent.h"
#include "engine/tween/Tween.h"
#include "game/scripts/ScriptedAction.h"

class SAFly : public ScriptedAction {
public:
    static constexpr int PATH_RESOLUTION = 10;
    static constexpr float LOOK_AHEAD = 0.1f;  // of the path

    engine::Ref<engine::PathComponent> path;
    float moveSpeed = 5;  // world units per second

    engine::Routine RunScriptedAction(Character* inCharacter) override;
    void Awake() override;
    SERIALIZE_FIELDS(SAFly, ScriptedAction);

private:
    engine::Tween _flight;
};
