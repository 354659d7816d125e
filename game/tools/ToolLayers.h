#pragma once
// The render and ray layers of the rig's tools and of what a zap can hit, by number and name.
// Characters' bodies use ConfigManager's layers (10 visible, 12 inside, 14 shells).
struct ToolLayers {
    static constexpr int TOOL = 8;         // the tools, drawn by the tool camera; the switch's collider
    static constexpr int SHOOT_MISS = 15;  // surfaces where a zap is a miss
    static constexpr const char* TOOL_NAME = "Tool";
    static constexpr const char* SHOOT_MISS_NAME = "ShootMiss";

    // Names the layers above and the characters' layers in the layer table (again after a
    // reset of the table).
    static void Name();
};
