/*
 * Registers both scanner marker components, which have no code of their own.
 */
#include "engine/serial/TypeRegistry.h"
#include "game/tools/ScanMaterial.h"
#include "game/tools/ScreenScanner.h"

REGISTER_COMPONENT(ScanMaterial);
REGISTER_COMPONENT(ScreenScanner);
