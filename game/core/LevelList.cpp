/*
 * Fills the level catalogue with default entries and looks an entry up by a level counter that may
 * run past the end of the list.
 */
#include "game/core/LevelList.h"

#include <fmt/format.h>

#include "engine/serial/TypeRegistry.h"

REGISTER_ASSET(LevelList);

namespace {
constexpr int DEFAULT_LEVELS = 12;
constexpr int DEFAULT_STEPS = 7;
}  // namespace

void LevelList::Init() {
    levels.clear();
    levelIcons.clear();
    for (int i = 1; i <= DEFAULT_LEVELS; ++i) {
        LevelListItem item;
        item.levelId = i;
        for (int j = 1; j <= DEFAULT_STEPS; ++j) {
            item.steps.push_back(LevelStepInfo{fmt::format("Level {0}.{1}", i, j), j == 3 || j == 7});
            item.levelBonus.push_back(LevelBonus{fmt::format("Level {0}-{1}", i, i)});
        }
        levels.push_back(std::move(item));
        levelIcons.push_back(fmt::format("UI/Sprites/LevelIcon{}", i));
    }
}

const LevelListItem* LevelList::LevelAt(int levelCounter) const {
    if (levels.empty()) return nullptr;
    int count = int(levels.size());
    // The second modulo brings negative counters into range as well: with 12 levels, 12 gives 0,
    // and -1 gives -1, then 11.
    return &levels[size_t(((levelCounter % count) + count) % count)];
}
