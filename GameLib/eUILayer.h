#pragma once
// The UI layers, also the drawing order: later layers draw above earlier ones.
namespace GameLib {

enum class eUILayer : int {
    Background = 0,
    Menu = 1,
    Popup = 2,
    Top = 3,
};
inline constexpr int UI_LAYER_COUNT = 4;
inline constexpr const char* UI_LAYER_NAMES[UI_LAYER_COUNT] = {"Background", "Menu", "Popup", "Top"};

}  // namespace GameLib
