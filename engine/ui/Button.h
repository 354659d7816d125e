#pragma once
// A clickable control (Unity's Button): onClick runs when a press and its release land on it
// while it is interactable.
#include "engine/ui/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    CallbackList<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
    SERIALIZE_FIELDS(Button, Selectable);
};

}  // namespace engine
