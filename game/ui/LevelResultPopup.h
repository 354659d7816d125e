#pragma once
// What the end-of-step popups share: their nodes pop in when they open and shrink away before
// the chosen action, and closing blocks input for a moment so a second tap lands nowhere.
#include <functional>
#include <vector>

#include "GameLib/BaseUIMenu.h"
#include "engine/core/Transform.h"

class LevelResultPopup : public GameLib::BaseUIMenu {
public:
    static constexpr float ANIM_DURATION = 0.5f;

    std::vector<engine::Ref<engine::Transform>> listScale;

    // Blocks input, closes, and unblocks 0.5 s (unscaled) later.
    void Pop() override;
    SERIALIZE_FIELDS(LevelResultPopup, GameLib::BaseUIMenu);

protected:
    // Every node of listScale from scale 0 to 1 over 0.5 s, OutBack.
    void PopIn();
    // Shrinks listScale away (0.5 s, InBack); 0.5 s later (unscaled) unblocks, closes the popup
    // and runs `then`.
    void CloseThen(std::function<void()> then);
};
