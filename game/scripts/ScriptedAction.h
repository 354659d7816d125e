#pragma once
// Base of a character's script steps. Each step is a component on the character's object or a
// descendant; the character runs its steps in order, waiting for each step's routine.
#include "engine/core/Component.h"
#include "engine/core/SerializeFields.h"
#include "engine/core/Routine.h"

class Character;

class ScriptedAction : public engine::Component {
public:
    float startDelay = 0;  // seconds every concrete step waits before it acts

    // The base step waits one frame and ends.
    virtual engine::Routine RunScriptedAction(Character* inCharacter);

    SERIALIZE_FIELDS(ScriptedAction, engine::Component);

protected:
    // The character exists and is neither dead, attacking, escaping nor cowering.
    static bool CheckCharacterReady(const Character* inCharacter);
};
