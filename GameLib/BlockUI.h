#pragma once
// The full-screen transparent menu that swallows input while the game animates or waits.
// Show and Hide nest: the blocker closes when every Show has had its Hide.
#include "GameLib/BaseUIMenu.h"

namespace GameLib {

class BlockUI : public BaseUIMenu {
public:
    static constexpr const char* IDENTIFIER = "BlockUI";

    // The one blocker: built on first use and left closed in the cache. Null when the
    // template is missing.
    static BlockUI* I();
    static bool IsShown();
    // Show/Hide on the blocker if one exists (menu animations block input while they run).
    static void Block() {
        if (BlockUI* blocker = I()) blocker->Show();
    }
    static void Unblock() {
        if (BlockUI* blocker = I()) blocker->Hide();
    }

    void Show();
    void Hide();

private:
    static inline engine::Ref<BlockUI> i;
    static inline int _depth = 0;
};

}  // namespace GameLib
