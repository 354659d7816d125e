#pragma once
// Takes a character out of the level: destroys the object of the nearest Character on this
// step's object or its ancestors (not necessarily the one running the script). A live enemy
// is refused (an authoring error): it counts toward the aliens the player must zap, so the
// level could neither be won nor lost.
#include "game/scripts/ScriptedAction.h"

class SARemoveCharacter : public ScriptedAction {
public:
    engine::Routine RunScriptedAction(Character* inCharacter) override;
};
