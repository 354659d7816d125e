/*
 * Links a collider's object to its character; until Init is called, the link is null.
 */
#include "game/characters/Zappable.h"

#include "engine/serial/TypeRegistry.h"
#include "game/characters/Character.h"

REGISTER_COMPONENT(Zappable);

::Character* Zappable::Character() const { return _character.Get(); }

void Zappable::Init(::Character* character) { _character = character; }
