#pragma once
// The last step of a scripted character in the shooting levels: it shoots the player and the
// level is lost, as if a human had been zapped.
#include "game/characters/ScriptedAction.h"

class SAShootPlayer : public ScriptedAction {
public:
    engine::Routine RunScriptedAction(Character* inCharacter) override;
};
