/*
 * Sets an animation on the step's character after the start delay and holds the script for one
 * frame, while the draw-gun state also starts a side routine that the script does not wait for.
 */
#include "game/scripts/SAChangeAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"
#include "game/tools/BangBieuTinh.h"

REGISTER_COMPONENT(SAChangeAnimation);

void SAChangeAnimation::SerializeFields(engine::Archive& a) {
    a.Field("animName", animName);
    a.Field("_character", _character);
}

engine::Routine SAChangeAnimation::RunScriptedAction(Character* inCharacter) {
    engine::Ref<Character> runner(inCharacter);
    co_await engine::Seconds{startDelay};
    // The character found is kept in the field, so a later run looks again only if the reference
    // is empty.
    if (!_character) _character = gameObject()->GetComponentInParent<Character>();
    Character* character = _character.Get();
    if (!character) {
        AuthoringError(runner.Get(), "_character", "is not set and no Character encloses the step");
        co_return;
    }
    character->SetAnim(animName);
    if (animName == DRAW_GUN) StartCoroutine(AddGun());
    co_await engine::NextFrame{};
}

engine::Routine SAChangeAnimation::AddGun() {
    co_await engine::Seconds{GUN_DELAY};
    Character* character = _character.Get();
    // The character may have been destroyed during the half second.
    if (!character) co_return;
    character->gameObject()->AddComponent<BangBieuTinh>()->type = HoldItemType::SungLuc;
}
