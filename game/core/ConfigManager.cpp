/*
 * Loads the level catalogue into a static reference and serializes the scene's shared templates.
 */
#include "game/core/ConfigManager.h"

#include "engine/serial/Resources.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(ConfigManager);

// Needs no instance because levelList is static. Boot calls it before GameData::LoadData, which
// checks the saved step against this list and skips that check when the list is missing.
void ConfigManager::LoadConfigs() { levelList = engine::Resources::Load<LevelList>("Configs/LevelList"); }

void ConfigManager::SerializeFields(engine::Archive& a) {
    a.Field("alienInside", alienInside);
    a.Field("humanInside", humanInside);
    a.Field("humanChildInside", humanChildInside);
    a.Field("kingInside", kingInside);
    a.Field("parasiteInside", parasiteInside);
    a.Field("UFO", UFO);
    a.Field("deadEffect", deadEffect);
    a.Field("lights", lights);
    a.Field("recuseWater", recuseWater);
    a.Field("broadcastEffect", broadcastEffect);
    a.Field("shaderAlienInVisitable", shaderAlienInVisitable);
    a.Field("configFaces", configFaces);
    a.Field("humans", humans);
    a.Field("face", face);
}
