#pragma once
// The tutorial's press area: while it is held, a touch over the UI still reaches the game
// (InputController::isForce), so the finger on the hint drives the scanner, the switch and the
// gun. Releasing it, or the popup closing under the finger, gives the UI its touches back.
//
// Template fields: "popup".
#include "GameLib/BaseUIComp.h"
#include "engine/core/Object.h"
#include "engine/core/SerializeFields.h"
#include "engine/ui/EventInterfaces.h"

class TutorialPopup;

class TutorialButton : public GameLib::BaseUIComp, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Ref<TutorialPopup> popup;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnDisable() override;
    SERIALIZE_FIELDS(TutorialButton, GameLib::BaseUIComp);

private:
    bool _pressed = false;
};
