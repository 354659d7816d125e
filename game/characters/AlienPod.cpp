/*
 * Registers AlienPod, whose trigger calls are empty, as a component.
 */
#include "game/characters/AlienPod.h"

#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(AlienPod);
