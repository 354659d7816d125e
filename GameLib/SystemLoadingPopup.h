#pragma once
// The blocker UIManager::ShowSystemLoadingPopup raises over everything: a transparent
// full-screen target that takes every pointer event.
#include "GameLib/BaseUIComp.h"

namespace GameLib {

class SystemLoadingPopup : public BaseUIComp {
public:
    void Awake() override;
};

}  // namespace GameLib
