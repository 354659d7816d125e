/*
 * Moves the script to another place by overwriting the running character's step index after the
 * delay.
 */
#include "game/scripts/SAChooseNextSA.h"

#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"

REGISTER_COMPONENT(SAChooseNextSA);

void SAChooseNextSA::SerializeFields(engine::Archive& a) { a.Field("nextScriptableAction", nextScriptableAction); }

engine::Routine SAChooseNextSA::RunScriptedAction(Character* inCharacter) {
    engine::Ref<Character> character(inCharacter);
    co_await engine::Seconds{startDelay};
    if (!character) co_return;
    // -1 is the lowest usable value because the runner's increment makes it step 0; -2 would give
    // step -1.
    if (nextScriptableAction < -1) {
        AuthoringError(character.Get(), "nextScriptableAction", "is below -1");
        co_return;
    }
    character->actionIndex = nextScriptableAction;
}
