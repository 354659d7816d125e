#pragma once
// Plays a sound effect through the sound player (silent while sound is off).
//
// Scene fields: "audioToPlay".
#include "game/core/AudioClipInfo.h"
#include "game/scripts/ScriptedAction.h"

class SAPlaySFX : public ScriptedAction {
public:
    AudioClipInfo audioToPlay;

    engine::Routine RunScriptedAction(Character* inCharacter) override;
    SERIALIZE_FIELDS(SAPlaySFX, ScriptedAction);
};
