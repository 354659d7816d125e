#pragma once
// Waits for deaths. "all" (isAll): ends one frame after every listed character is dead (an
// empty list: one frame after the delay). "any": ends as soon as one listed character is dead
// and takes it off the list, so running the step again waits for a further death; with an
// empty list, or nobody dying, it waits for ever. An entry whose character has been destroyed
// counts as gone: dead for "all", the one taken off for "any".
//
// Scene fields: "deathsToWaitFor", "isAll".
#include <vector>

#include "engine/core/Object.h"
#include "game/scripts/ScriptedAction.h"

class SAWaitForTimeOrDeath : public ScriptedAction {
public:
    std::vector<engine::Ref<Character>> deathsToWaitFor;
    bool isAll = true;

    engine::Routine RunScriptedAction(Character* inCharacter) override;
    SERIALIZE_FIELDS(SAWaitForTimeOrDeath, ScriptedAction);

private:
    bool AllDead() const;
    // Takes the first dead or destroyed entry off the list; false when there is none.
    bool RemoveFirstDead();
};
