/*
 * Teleports the character to an authored pose after the start delay.
 */
#include "game/scripts/SAJump.h"

#include "engine/core/Transform.h"
#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"

REGISTER_COMPONENT(SAJump);

void SAJump::SerializeFields(engine::Archive& a) { a.Field("point", point); }

engine::Routine SAJump::RunScriptedAction(Character* inCharacter) {
    engine::Ref<Character> character(inCharacter);
    co_await engine::Seconds{startDelay};
    if (!character) co_return;
    if (!point) {
        AuthoringError(character.Get(), "point", "is not set");
        co_return;
    }
    // Only the pose of the point is used: its Euler angles are made a quaternion, and its props
    // are not fired.
    character->transform()->SetPositionAndRotation(point->position, engine::EulerToQuat(point->eulerAngles));
}
