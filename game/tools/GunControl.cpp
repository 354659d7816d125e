/*
 * Registers the component and serializes its one reference, the beam of a gun model.
 */
#include "game/tools/GunControl.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/tools/BaseLaser.h"

REGISTER_COMPONENT(GunControl);

void GunControl::Serialize(engine::Archive& a) { a.Field("laser", laser); }
