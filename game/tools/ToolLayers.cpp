/*
 * Gives the tool and character layers their names by number. Entries that already match are left
 * alone, so calling it again is harmless and restores what a reset removed.
 */
#include "game/tools/ToolLayers.h"

#include "engine/physics/LayerMask.h"
#include "game/core/ConfigManager.h"

void ToolLayers::Name() {
    const std::pair<int, const char*> names[] = {
        {TOOL, TOOL_NAME},
        {ConfigManager::Visible, "Visible"},
        {ConfigManager::Hidden, "Hidden"},
        {ConfigManager::OutSide, "OutSide"},
        {SHOOT_MISS, SHOOT_MISS_NAME},
    };
    for (const auto& [layer, name] : names)
        if (engine::LayerMask::LayerToName(layer) != name) engine::LayerMask::SetLayerName(layer, name);
}
