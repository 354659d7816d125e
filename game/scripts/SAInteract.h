#pragma once
// Works a prop: Trigger() on it, or ResetTrigger() when `reset` is set.
//
// Scene fields: "interactiveTrigger", "reset".
#include "engine/core/Object.h"
#include "game/core/Triggerable.h"
#include "game/scripts/ScriptedAction.h"

class SAInteract : public ScriptedAction {
public:
    engine::Ref<Triggerable> interactiveTrigger;
    bool reset = false;

    engine::Routine RunScriptedAction(Character* inCharacter) override;
    SERIALIZE_FIELDS(SAInteract, ScriptedAction);
};
