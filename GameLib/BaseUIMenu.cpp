/*
 * Closing is left to UIManager, which is handed the menu itself; the layer is serialized against a
 * list of four values, beside two flags.
 */
#include "GameLib/BaseUIMenu.h"

#include "GameLib/UIManager.h"
#include "engine/serial/Archive.h"
#include "engine/ui/EnumField.h"

namespace GameLib {

void BaseUIMenu::Pop() { UIManager::PopSelf(this, false); }

void BaseUIMenu::SerializeFields(engine::Archive& a) {
    engine::EnumField(a, "_UILayer", _UILayer, {eUILayer::Background, eUILayer::Menu, eUILayer::Popup, eUILayer::Top});
    a.Field("_Unique", _Unique);
    a.Field("_canDestroy", _canDestroy);
}

}  // namespace GameLib
