#pragma once
// Jumps in the script: the runner adds one after every step, so with nextScriptableAction = k
// the step that runs next is k + 1; -1 restarts the script and k at or past the last index
// ends it. Below -1 is an authoring error.
//
// Scene fields: "nextScriptableAction".
#include "game/scripts/ScriptedAction.h"

class SAChooseNextSA : public ScriptedAction {
public:
    int nextScriptableAction = 0;

    engine::Routine RunScriptedAction(Character* inCharacter) override;
    SERIALIZE_FIELDS(SAChooseNextSA, ScriptedAction);
};
