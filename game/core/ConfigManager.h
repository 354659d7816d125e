#pragma once
// The main scene's shared templates and layer numbers, and the level catalogue once loaded.
#include <string>
#include <vector>

#include "GameLib/PrefabRef.h"
#include "GameLib/SingletonMono.h"
#include "engine/render/AssetRef.h"
#include "engine/render/Material.h"
#include "game/core/ConfigFaces.h"
#include "game/core/LevelList.h"

class ConfigManager : public GameLib::SingletonMono<ConfigManager> {
public:
    static constexpr int Hidden = 12;   // inside bodies, seen only through the scanner
    static constexpr int OutSide = 14;  // shells while scanning
    static constexpr int Visible = 10;  // the ordinary visible layer
    static inline engine::Ref<LevelList> levelList;

    GameLib::PrefabRef alienInside;
    GameLib::PrefabRef humanInside;
    GameLib::PrefabRef humanChildInside;
    GameLib::PrefabRef kingInside;
    GameLib::PrefabRef parasiteInside;
    GameLib::PrefabRef UFO;
    GameLib::PrefabRef deadEffect;
    GameLib::PrefabRef lights;  // instantiated into every freshly loaded level
    GameLib::PrefabRef recuseWater;
    GameLib::PrefabRef broadcastEffect;
    std::string shaderAlienInVisitable;  // shader of an invisible alien's shell
    ConfigFaces configFaces;
    std::vector<GameLib::PrefabRef> humans;  // rescue points pick one at random
    engine::AssetRef<engine::Material> face;  // base face material that faces copy

    // Loads "Configs/LevelList" into levelList (once, at boot).
    static void LoadConfigs();

    SERIALIZE_FIELDS(ConfigManager, GameLib::SingletonMono<ConfigManager>);
};
