#pragma once
// The scanner catalogue, "Configs/ConfigScanners"; same records as the guns.
#include <vector>

#include "GameLib/ScriptableObjectConfig.h"
#include "game/core/ConfigGun.h"

class ConfigScanners : public GameLib::ScriptableObjectConfig<ConfigScanners> {
public:
    std::vector<ConfigGun> guns;

    void Serialize(engine::Archive& a) override { a.Field("guns", guns); }
};
