#pragma once
// The in-level menu. This version only keeps the single-copy flag the level flow checks.
#include "GameLib/BaseUIMenu.h"

class GameMenu : public GameLib::BaseUIMenu {
public:
    // True between Init and Pop; the level flow opens the menu only while it is false.
    static inline bool IsShowing = false;

    void Init(const GameLib::MenuParams& initParams) override;
    void Pop() override;
};
