#include "game/ui/TutorialButton.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/tools/InputController.h"
#include "game/ui/TutorialPopup.h"

REGISTER_COMPONENT(TutorialButton);

void TutorialButton::SerializeFields(engine::Archive& a) { a.Field("popup", popup); }

void TutorialButton::OnPointerDown(const engine::PointerEventData&) {
    _pressed = true;
    InputController::isForce = true;
    if (TutorialPopup* p = popup.Get()) p->MouseDown();
}

void TutorialButton::OnPointerUp(const engine::PointerEventData&) {
    _pressed = false;
    InputController::isForce = false;
    if (TutorialPopup* p = popup.Get()) p->MouseUp();
}

// The zap of the last stage closes the popup while the finger is down; no release reaches a
// closed popup, and a forced touch left on would let every later touch of the UI through.
void TutorialButton::OnDisable() {
    if (!_pressed) return;
    _pressed = false;
    InputController::isForce = false;
}
