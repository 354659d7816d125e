/*
 * Passes a click on to the onClick list, unless the button is disabled or not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/serial/TypeRegistry.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::SerializeFields(Archive& archive) {
    archive.Field("onClick", onClick);
}

REGISTER_COMPONENT(Button);

}  // namespace engine
