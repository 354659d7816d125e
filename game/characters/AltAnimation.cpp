/*
 * Copies animName into the Character on the same object if isEnemy is already set at Awake;
 * Character::Init later plays that name.
 */
#include "game/characters/AltAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"

REGISTER_COMPONENT(AltAnimation);

void AltAnimation::SerializeFields(engine::Archive& a) { a.Field("animName", animName); }

void AltAnimation::Awake() {
    if (Character* character = GetComponent<Character>(); character && character->isEnemy)
        character->altAnimName = animName;
}
