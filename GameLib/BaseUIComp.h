#pragma once
// Base of the game's UI components (menus, list items, HUD widgets).
#include "engine/core/Component.h"

namespace GameLib {

class BaseUIComp : public engine::Component {};

}  // namespace GameLib
