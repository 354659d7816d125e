#pragma once
// What the tutorial tells the input: the stage it shows (-1 when none has run; 0 move the
// scanner, 1 tap the tool switch, 2 zap) and whether it is on screen. TutorialPopup derives from
// this, so its own `stepIndex` and `isShow` are these very flags.
struct TutorialSteps {
    static constexpr int NONE = -1;
    static constexpr int MOVE_SCANNER = 0;
    static constexpr int SWITCH_TOOL = 1;
    static constexpr int ZAP = 2;

    static inline int stepIndex = NONE;
    static inline bool isShow = false;
};
