#pragma once
// What a menu is opened with: any values, read by the menu's Init.
#include <any>
#include <vector>

namespace GameLib {

using MenuParams = std::vector<std::any>;

}  // namespace GameLib
