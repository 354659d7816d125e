#pragma once
// The scanner catalogue, "Configs/ConfigScanners"; same records as the guns.
#include <vector>

#include "GameLib/ScriptableObjectConfig.h"
#include "game/core/ConfigGun.h"

class ConfigScanners : public GameLib::ScriptableObjectConfig<ConfigScanners> {
public:
    std::vector<ConfigGun> guns;

    SERIALIZE_FIELDS(ConfigScanners, GameLib::ScriptableObjectConfig<ConfigScanners>) { ReadCatalogue(archive, guns); }
};
