#pragma once
// The level catalogue, "Configs/LevelList".
#include <string>
#include <vector>

#include "GameLib/ScriptableObjectConfig.h"
#include "game/core/LevelListItem.h"

class LevelList : public GameLib::ScriptableObjectConfig<LevelList> {
public:
    std::vector<LevelListItem> levels;
    std::vector<std::string> levelIcons;  // sprite paths, one per level

    // Authoring: the default catalogue, 12 levels of 7 steps "Level i.j" (the third and the
    // seventh a boss step), each level with seven bonus entries naming its one bonus scene
    // "Level i-i", and an icon per level.
    void Init();

    // The level entry that a level counter plays: the counter wraps around the catalogue.
    // Null when the catalogue is empty.
    const LevelListItem* LevelAt(int levelCounter) const;

    SERIALIZE_FIELDS(LevelList, GameLib::ScriptableObjectConfig<LevelList>) {
        archive.Field("levels", levels);
        archive.Field("levelIcons", levelIcons);
    }
};
