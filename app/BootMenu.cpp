/*
 * Waits for the home menu's push through an event handler, then swaps the menus in a deferred
 * call.
 */
#include "BootMenu.h"

#include <cstdio>

#include "GameLib/UIManager.h"
#include "engine/core/Log.h"
#include "engine/serial/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/ui/UIDefine.h"

bool OpenMenuAfterBoot(const std::string& name) {
    const std::string path = std::string(UIDefine::DefaultUiPart) + name;
    if (!engine::Resources::IsInside(path) || !engine::Resources::Exists(path)) {
        std::fprintf(stderr, "xenoscan: --menu: no menu template '%s'\n", path.c_str());
        return false;
    }
    // Static because the handler and the deferred call use them after this function has returned.
    static engine::EventHandle handle;
    static std::string menu;
    menu = name;
    handle = GameLib::UIManager::EventOnMenuPushed.Add([](GameLib::BaseUIMenu* pushed) {
        if (!pushed || pushed->UIIdentifier != UIDefine::HomeMenu) return;
        // Makes the swap happen once; a handler left in place would also replace the home menu on
        // later pushes.
        GameLib::UIManager::EventOnMenuPushed.Remove(handle);
        // Next frame, outside the push that is still under way.
        engine::Tweens::DelayedCall(0, [] {
            GameLib::UIManager::Pop(UIDefine::HomeMenu);
            GameLib::UIManager::Push(menu);
            if (GameLib::UIManager* manager = GameLib::UIManager::I()) manager->HideLoadingScene();
            engine::Log::Info("opened the menu '{}' after boot", menu);
        });
    });
    return true;
}
