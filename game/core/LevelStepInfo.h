#pragma once
// One step of a level: the scene that holds it.
#include <string>

#include "engine/serial/Archive.h"
#include "game/core/LevelSceneName.h"

struct LevelStepInfo {
    std::string sceneName;
    bool isBossLevel = false;  // authoring label

    void Serialize(engine::Archive& a) {
        LevelSceneNameField(a, sceneName);
        a.Field("isBossLevel", isBossLevel);
    }
};
