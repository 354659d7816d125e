/*
 * Registers and serializes three references, a character and its two colliders; no behaviour is
 * added to them here.
 */
#include "game/characters/CharacterModel.h"

#include "engine/physics/Collider.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"

REGISTER_COMPONENT(CharacterModel);

void CharacterModel::SerializeFields(engine::Archive& a) {
    a.Field("character", character);
    a.Field("bodyCollider", bodyCollider);
    a.Field("headCollider", headCollider);
}
