#pragma once
// A screen of the menu stack, built from the template "UI/" + its identifier and kept by the
// UIManager for reuse after it closes, with its fields as left.
#include <string>

#include "GameLib/BaseUIComp.h"
#include "GameLib/MenuParams.h"
#include "GameLib/eUILayer.h"

namespace GameLib {

class BaseUIMenu : public BaseUIComp {
public:
    std::string UIIdentifier;  // the template name it was built from
    // Seconds (unscaled) it has been the topmost menu of the Menu layer since it opened.
    float MenuActiveTime = 0;

    eUILayer UILayer() const { return _UILayer; }
    bool IsUnique() const { return _Unique; }
    bool CanDestroy() const { return _canDestroy; }

    void UpdateActiveTime(float delta) { MenuActiveTime += delta; }
    void ResetActiveTime() { MenuActiveTime = 0; }

    // Called on every opening; a menu sets up what it shows here.
    virtual void Init(const MenuParams& initParams) {}
    // Closes the menu (back into the cache).
    virtual void Pop();
    // The back-key action.
    virtual void HandleSafeChoice() {}

    SERIALIZE_FIELDS(BaseUIMenu, BaseUIComp);

protected:
    eUILayer _UILayer = eUILayer::Menu;
    bool _Unique = true;  // not consulted by the manager: callers keep single copies
    bool _canDestroy = false;
};

}  // namespace GameLib
