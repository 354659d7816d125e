#pragma once
// The game's menu templates by name; a menu's template is DefaultUiPart + its name.
struct UIDefine {
    static constexpr const char* DefaultUiPart = "UI/";
    static constexpr const char* HomeMenu = "HomeMenu";
    static constexpr const char* GameMenu = "GameMenu";
    static constexpr const char* WinPopup = "WinPopup";
    static constexpr const char* LosePopup = "LosePopup";
    static constexpr const char* LoadingUI = "LoadingUI";
    static constexpr const char* KingTalkPopup = "KingTalkPopup";
    static constexpr const char* GunPopup = "GunPopup";
    static constexpr const char* ScannerPopup = "ScannerPopup";
    static constexpr const char* BonusLevelPopup = "LevelBonusPopup";
    // Opened by these names too.
    static constexpr const char* BlockUI = "BlockUI";
    static constexpr const char* TutorialPopup = "TutorialPopup";
};
