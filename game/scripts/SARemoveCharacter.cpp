/*
 * Destroys the character that encloses this step after the start delay, using the one that runs
 * the script only to label errors.
 */
#include "game/scripts/SARemoveCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"

REGISTER_COMPONENT(SARemoveCharacter);

engine::Routine SARemoveCharacter::RunScriptedAction(Character* inCharacter) {
    engine::Ref<Character> runner(inCharacter);
    co_await engine::Seconds{startDelay};
    Character* removed = gameObject()->GetComponentInParent<Character>();
    if (!removed) {
        AuthoringError(runner.Get(), "character", "is missing: no Character encloses the step");
        co_return;
    }
    // A dead enemy passes this test, as does a character that is not an enemy.
    if (removed->isEnemy && !removed->isDead) {
        AuthoringError(runner.Get(), "character", "\"" + removed->gameObject()->name + "\" is a live enemy: not removed");
        co_return;
    }
    // The step sits on or below this object, so it is destroyed as well.
    engine::Destroy(removed->gameObject());
}
