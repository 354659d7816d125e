#pragma once
// One level of the catalogue: its steps in play order and its bonus levels.
#include <vector>

#include "engine/serial/Archive.h"
#include "game/core/LevelBonus.h"
#include "game/core/LevelStepInfo.h"

struct LevelListItem {
    int levelId = 0;  // authoring label
    std::vector<LevelBonus> levelBonus;
    std::vector<LevelStepInfo> steps;

    void Serialize(engine::Archive& a) {
        a.Field("levelId", levelId);
        a.Field("levelBonus", levelBonus);
        a.Field("steps", steps);
    }
};
