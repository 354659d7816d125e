#pragma once
// Shoots the player: the level is lost as if a human had been zapped. It waits for the level
// to have started, so a script running behind the home menu cannot lose a level nobody plays
// yet; a shooter that died meanwhile does not shoot. A second loss, or a shot after the last
// alien died, changes nothing (the level manager ignores it).
#include "game/scripts/ScriptedAction.h"

class SAShootPlayer : public ScriptedAction {
public:
    engine::Routine RunScriptedAction(Character* inCharacter) override;
};
