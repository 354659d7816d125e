/*
 * Opens and closes the menu through BaseUIMenu, keeping IsShowing in step with it.
 */
#include "game/ui/GameMenu.h"

#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT(GameMenu);

void GameMenu::Init(const GameLib::MenuParams& initParams) {
    BaseUIMenu::Init(initParams);
    IsShowing = true;
}

void GameMenu::Pop() {
    BaseUIMenu::Pop();
    IsShowing = false;
}
