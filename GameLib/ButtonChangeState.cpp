/*
 * Drives a button's look from a flag that the caller passes in; the component keeps no on/off
 * state of its own. Picture, content objects and off label are changed by separate calls, so a
 * full switch needs several of them. The references may be unset or destroyed, in which case that
 * part is skipped.
 */
#include "GameLib/ButtonChangeState.h"

#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace GameLib {

REGISTER_COMPONENT_AS(ButtonChangeState, "ButtonChangeState");

void ButtonChangeState::ChangeState(bool isOn) {
    engine::Button* b = button.Get();
    if (!b) return;
    if (engine::Image* image = b->gameObject()->GetComponent<engine::Image>()) image->sprite = isOn ? onSprite : offSprite;
}

void ButtonChangeState::ChangeContentState(bool isOn) {
    for (const auto& g : onShowGO)
        if (g) g->SetActive(isOn);
    for (const auto& g : offShowGO)
        if (g) g->SetActive(!isOn);
}

void ButtonChangeState::ChangeOffText(const std::string& content, bool isEnable) {
    engine::Text* label = offAlert.Get();
    if (!label) return;
    // Visibility and text are set independently: a disabled label still receives the new content.
    label->gameObject()->SetActive(isEnable);
    label->text = content;
}

// The returned handle is what RemoveEventButton needs later; without a button the action is
// dropped and the handle is empty.
engine::EventHandle ButtonChangeState::AddEventOnClickButton(std::function<void()> action) {
    engine::Button* b = button.Get();
    return b ? b->onClick.AddListener(std::move(action)) : engine::EventHandle{};
}

void ButtonChangeState::RemoveEventButton(engine::EventHandle action) {
    if (engine::Button* b = button.Get()) b->onClick.RemoveListener(action);
}

// Clears the button's whole click event, including listeners that were not added through this
// component.
void ButtonChangeState::RemoveAllEventButton() {
    if (engine::Button* b = button.Get()) b->onClick.RemoveAllListeners();
}

void ButtonChangeState::SerializeFields(engine::Archive& a) {
    a.Field("onSprite", onSprite);
    a.Field("offSprite", offSprite);
    a.Field("onShowGO", onShowGO);
    a.Field("offShowGO", offShowGO);
    a.Field("offAlert", offAlert);
    a.Field("button", button);
}

}  // namespace GameLib
