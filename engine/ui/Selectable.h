#pragma once
// Base of the controls (Unity's Selectable): the interactable switch, and the visual feedback of
// a press: a colour tint on the target graphic, or a scale of the control. Pressed means held
// down with the pointer still over the control. Not interactable (itself or through a
// CanvasGroup above) shows the disabled colour and ignores the pointer.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;

    void Serialize(Archive& archive);
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, Scale = 2 };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    float pressedScale = 0.95f;  // Scale: of the control's own transform
    Ref<Graphic> targetGraphic;  // ColorTint; the object's own Graphic when not set

    // Its own switch and every CanvasGroup above.
    bool IsInteractable() const;
    bool IsPressed() const;

    void Awake() override;
    // Catches changes of the groups above (they do not notify).
    void LateUpdate() override { UpdateVisualState(); }
    void OnDisable() override;
    SERIALIZE_FIELDS(Selectable, Component);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

protected:
    void UpdateVisualState();

private:
    enum class State { Normal, Pressed, Disabled };
    void Show(State state);

    bool _pointerDown = false;
    bool _pointerInside = false;
    std::optional<State> _shown;  // none until first shown, so a grey normal colour applies
    Vector3 _restScale{1, 1, 1};  // the scale before the press shrank it
    bool _scaled = false;
};

}  // namespace engine
