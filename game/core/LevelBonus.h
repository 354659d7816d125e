#pragma once
// A bonus level offered within a level: the scene that holds it.
#include <string>

#include "engine/serial/Archive.h"
#include "game/core/LevelSceneName.h"

struct LevelBonus {
    std::string sceneName;

    void Serialize(engine::Archive& a) { LevelSceneNameField(a, sceneName); }
};
