#pragma once
// Keeps a flag that other code sets through TriggerScriptedAction; running the step waits its
// delay and ends. Nothing waits on the flag.
#include "game/scripts/ScriptedAction.h"

class SAWaitForTrigger : public ScriptedAction {
public:
    void TriggerScriptedAction(bool value) { trigger = value; }
    bool triggered() const { return trigger; }

    engine::Routine RunScriptedAction(Character* inCharacter) override;

private:
    bool trigger = false;
};
