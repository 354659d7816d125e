/*
 * Holds a gun list that ReadCatalogue reads and rejects if an entry's index differs from its
 * position.
 */
#pragma once
// The gun catalogue, "Configs/ConfigGuns".
#include <vector>

#include "GameLib/ScriptableObjectConfig.h"
#include "game/core/ConfigGun.h"

class ConfigGuns : public GameLib::ScriptableObjectConfig<ConfigGuns> {
public:
    std::vector<ConfigGun> guns;

    SERIALIZE_FIELDS(ConfigGuns, GameLib::ScriptableObjectConfig<ConfigGuns>) { ReadCatalogue(archive, guns); }
};
