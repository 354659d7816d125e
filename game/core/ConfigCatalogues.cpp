/*
 * Registers both catalogue asset types here, since their classes live in headers.
 */
#include "engine/serial/TypeRegistry.h"
#include "game/core/ConfigGuns.h"
#include "game/core/ConfigScanners.h"

REGISTER_ASSET(ConfigGuns);
REGISTER_ASSET(ConfigScanners);
