#pragma once
// Plays an animation state on the character. Exactly "draw_gun" (letter case counts) also
// puts a pistol in its hand half a second later, through a side routine on this step's own
// component, so the character's death cancels it.
//
// Scene fields: "animName", "_character" (optional: the nearest Character on this object or
// its ancestors when unset).
#include <string>

#include "engine/core/Object.h"
#include "game/scripts/ScriptedAction.h"

class SAChangeAnimation : public ScriptedAction {
public:
    static inline const std::string DRAW_GUN = "draw_gun";
    static constexpr float GUN_DELAY = 0.5f;  // seconds from the animation to the pistol

    std::string animName;

    engine::Routine RunScriptedAction(Character* inCharacter) override;
    SERIALIZE_FIELDS(SAChangeAnimation, ScriptedAction);

private:
    engine::Routine AddGun();

    engine::Ref<Character> _character;
};
