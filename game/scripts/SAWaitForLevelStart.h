#pragma once
// Waits until the level has started (the player's first touch).
#include "game/scripts/ScriptedAction.h"

class SAWaitForLevelStart : public ScriptedAction {
public:
    engine::Routine RunScriptedAction(Character* inCharacter) override;
};
