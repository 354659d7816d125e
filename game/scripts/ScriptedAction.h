#pragma once
// Base of a character's script steps. Each step is a component on the character's object or a
// descendant; the character runs its steps in order, each step's routine as a child of its
// runner (Character::RunScriptedActions), and waits for it to end.
//
// A step that meets content it cannot work with (a missing reference, an impossible setting)
// reports an authoring error: it is logged with the scene, the character, the step's index and
// the field, and the runner ends that character's script after the step's run. The game and
// the other scripts go on.
//
// Scene fields: "startDelay".
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SerializeFields.h"

class Character;

class ScriptedAction : public engine::Component {
public:
    float startDelay = 0;  // seconds every concrete step waits before it acts

    // The base step waits one frame and ends; it does not honour startDelay.
    virtual engine::Routine RunScriptedAction(Character* inCharacter);

    // Whether the last run met an authoring error; reading it clears it.
    bool TakeAuthoringError() { return std::exchange(_authoringError, false); }

    SERIALIZE_FIELDS(ScriptedAction, engine::Component);

protected:
    // The character exists and is neither dead, attacking, escaping nor cowering.
    static bool CheckCharacterReady(const Character* inCharacter);
    // Logs "scene "<scene>": script "<character>" step <index> <Type>: <field> <problem>; the
    // script ends" and marks this run as failed. `inCharacter` may be null.
    void AuthoringError(const Character* inCharacter, std::string_view field, std::string_view problem);

private:
    bool _authoringError = false;
};
