#pragma once
// Puts the character at a point and turns it to the point's angles in one frame, with no
// animation.
//
// Scene fields: "point".
#include <optional>

#include "game/core/CharacterWaypoint.h"
#include "game/scripts/ScriptedAction.h"

class SAJump : public ScriptedAction {
public:
    std::optional<CharacterWaypoint> point;

    engine::Routine RunScriptedAction(Character* inCharacter) override;
    SERIALIZE_FIELDS(SAJump, ScriptedAction);
};
