/*
 * Registers the rig component and binds its five references to scene field names; the keys must
 * match the scene data, or a reference is not filled.
 */
#include "game/core/PlayerController.h"

#include "engine/render/Camera.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/tools/ChangeTool.h"
#include "game/tools/RayGun.h"
#include "game/tools/Scanner.h"

REGISTER_COMPONENT(PlayerController);

void PlayerController::Serialize(engine::Archive& a) {
    a.Field("scanner", scanner);
    a.Field("rayGun", rayGun);
    a.Field("changeTool", changeTool);
    a.Field("worldCamera", worldCamera);
    a.Field("toolCamera", toolCamera);
}
