/*
 * Turns pointer events and the interactable switches into one of three looks. The handlers record
 * whether the pointer is down and whether it is inside, then UpdateVisualState derives the state
 * from those flags and Show applies it as a tint and a scale. LateUpdate runs the same path, so
 * Show must stay cheap when nothing changed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Archive.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
Color Times(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
}  // namespace

void ColorBlock::Serialize(Archive& archive) {
    archive.Field("normalColor", normalColor);
    archive.Field("pressedColor", pressedColor);
    archive.Field("disabledColor", disabledColor);
    archive.Field("colorMultiplier", colorMultiplier);
}

bool Selectable::IsInteractable() const { return interactable && GroupState::At(*gameObject()).interactable; }

bool Selectable::IsPressed() const { return _pointerDown && _pointerInside && IsInteractable(); }

void Selectable::Awake() {
    // An assigned graphic wins; the lookup just fills an empty reference. It precedes the first
    // Show, which would otherwise have nothing to tint.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    UpdateVisualState();
}

// Shows Normal directly, as UpdateVisualState could pick Disabled here. Leaving Pressed also gives
// the control its resting scale back.
void Selectable::OnDisable() {
    _pointerDown = _pointerInside = false;
    Show(State::Normal);
}

void Selectable::SerializeFields(Archive& archive) {
    archive.Field("interactable", interactable);
    EnumField(archive, "transition", transition, {Transition::None, Transition::ColorTint, Transition::Scale});
    archive.Field("colors", colors);
    archive.Field("pressedScale", pressedScale);
    archive.Field("targetGraphic", targetGraphic);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    _pointerDown = true;
    UpdateVisualState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pointerDown = false;
    UpdateVisualState();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _pointerInside = true;
    UpdateVisualState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _pointerInside = false;
    UpdateVisualState();
}

void Selectable::UpdateVisualState() {
    // Disabled is tested first, so a control switched off while held loses its pressed look.
    Show(!IsInteractable() ? State::Disabled : IsPressed() ? State::Pressed : State::Normal);
}

void Selectable::Show(State state) {
    if (_shown == state) return;
    _shown = state;
    if (Graphic* graphic = targetGraphic.Get()) {
        // Other transitions pass a default Color, which replaces a tint set earlier.
        Color tint;
        if (transition == Transition::ColorTint)
            tint = Times(state == State::Pressed    ? colors.pressedColor
                         : state == State::Disabled ? colors.disabledColor
                                                    : colors.normalColor,
                         colors.colorMultiplier);
        graphic->SetTint(tint);
    }
    bool shrink = transition == Transition::Scale && state == State::Pressed;
    // _scaled keeps _restScale from being read off a shrunk transform. A scale of 2 with
    // pressedScale 0.95 goes to 1.9 and returns to exactly 2.
    if (shrink && !_scaled) {
        _restScale = transform()->localScale();
        transform()->SetLocalScale(_restScale * pressedScale);
        _scaled = true;
    } else if (!shrink && _scaled) {
        transform()->SetLocalScale(_restScale);
        _scaled = false;
    }
}

}  // namespace engine
