/*
 * Counts nested requests so that the first Show opens the menu and the last Hide closes it: after
 * Show, Show, Hide the depth is 1 and input stays blocked.
 */
#include "GameLib/BlockUI.h"

#include "GameLib/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/serial/TypeRegistry.h"

namespace GameLib {

REGISTER_COMPONENT_AS(BlockUI, "BlockUI");

BlockUI* BlockUI::I() {
    if (BlockUI* live = i.Get()) return live;
    // Requests counted for a destroyed blocker must not carry over to the new one.
    _depth = 0;
    auto* built = dynamic_cast<BlockUI*>(UIManager::Push(IDENTIFIER));
    if (!built) return nullptr;
    i = built;
    built->Pop();
    return built;
}

bool BlockUI::IsShown() {
    BlockUI* live = i.Get();
    return live && live->gameObject()->activeSelf();
}

void BlockUI::Show() {
    if (_depth++ > 0) return;
    UIManager::Push(UIIdentifier);
}

void BlockUI::Hide() {
    if (_depth == 0) return;
    if (--_depth > 0) return;
    Pop();
}

}  // namespace GameLib
