/*
 * Fires or resets one prop after the start delay; the running character only labels the error
 * report, so the prop is worked even if that character is gone by then.
 */
#include "game/scripts/SAInteract.h"

#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"

REGISTER_COMPONENT(SAInteract);

void SAInteract::SerializeFields(engine::Archive& a) {
    a.Field("interactiveTrigger", interactiveTrigger);
    a.Field("reset", reset);
}

engine::Routine SAInteract::RunScriptedAction(Character* inCharacter) {
    engine::Ref<Character> character(inCharacter);
    co_await engine::Seconds{startDelay};
    Triggerable* prop = interactiveTrigger.Get();
    if (!prop) {
        AuthoringError(character.Get(), "interactiveTrigger", "is not set");
        co_return;
    }
    if (reset)
        prop->ResetTrigger();
    else
        prop->Trigger();
}
