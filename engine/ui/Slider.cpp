/*
 * Keeps a value in its range and maps it to anchors and back from the pointer. Pointer events go
 * through FollowPointer to a 0..1 position, then SetNormalizedValue and Set, which stores the
 * value, moves the fill and handle and notifies. FollowPointer undoes the mapping UpdateVisuals
 * makes, so axis and reversal must agree in both.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

float Slider::Constrain(float value) const {
    // std::clamp needs low <= high, so the bounds are sorted first; a slider with minValue 10 and
    // maxValue 0 works too.
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    float constrained = Constrain(value);
    // Compares after constraining: with wholeNumbers, a drag from 7.6 to 8.3 stays at 8 and
    // notifies nobody.
    if (constrained == _value) return;
    _value = constrained;
    UpdateVisuals();
    // Runs last, so a listener that reads value() sees the new one, and one that sets the same
    // value again stops at the check above.
    if (notify) onValueChanged.Invoke(_value);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const { return InverseLerp(minValue, maxValue, _value); }

// A range of -10 to 10 at 0.25 gives -5.
void Slider::SetNormalizedValue(float value) { SetValue(minValue + (maxValue - minValue) * Clamp01(value)); }

void Slider::Awake() {
    Selectable::Awake();
    // A loaded value has not been through Constrain yet. Set is bypassed so that no callback runs
    // and the visuals are placed even when the value stays the same.
    _value = Constrain(_value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float n = normalizedValue();
    // Just the anchors along the slider's axis change. At n = 0.3 a reversed fill spans 0.7 to 1
    // and the handle sits at 0.7.
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 low = fill->anchorMin(), high = fill->anchorMax();
        low[axis] = reversed ? 1 - n : 0;
        high[axis] = reversed ? 1 : n;
        fill->SetLayout(low, high, fill->pivot(), fill->sizeDelta(), fill->anchoredPosition());
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 low = handle->anchorMin(), high = handle->anchorMax();
        low[axis] = high[axis] = reversed ? 1 - n : n;
        handle->SetLayout(low, high, handle->pivot(), handle->sizeDelta(), handle->anchoredPosition());
    }
}

void Slider::FollowPointer(Vector2 screenPoint) {
    // Anchors are fractions of the parent's rect, so the pointer is measured in that rect to put
    // the handle under it.
    const RectTransform* area = RectTransformOf(gameObject());
    if (RectTransform* handle = handleRect.Get(); handle && RectTransformOf(handle->gameObject()->parent()))
        area = RectTransformOf(handle->gameObject()->parent());
    else if (RectTransform* fill = fillRect.Get(); fill && RectTransformOf(fill->gameObject()->parent()))
        area = RectTransformOf(fill->gameObject()->parent());
    if (!area) return;
    std::optional<Vector2> local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPoint);
    Rect r = area->rect();
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    // A rect with no length along the axis would divide by zero below.
    if (!local || r.size()[axis] == 0) return;
    // With min -50 and size 200, a local 0 gives 0.25, or 0.75 once reversed. Clamping holds the
    // value at the end when the pointer goes past it.
    float n = Clamp01(((*local)[axis] - r.min()[axis]) / r.size()[axis]);
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) FollowPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    // Does not ask whether the pointer is still inside, so a drag goes on beyond the control's
    // edges.
    if (IsInteractable()) FollowPointer(eventData.position);
}

void Slider::SerializeFields(Archive& archive) {
    archive.Field("minValue", minValue);
    archive.Field("maxValue", maxValue);
    archive.Field("wholeNumbers", wholeNumbers);
    archive.Field("value", _value);
    EnumField(archive, "direction", direction,
              {Direction::LeftToRight, Direction::RightToLeft, Direction::BottomToTop, Direction::TopToBottom});
    archive.Field("fillRect", fillRect);
    archive.Field("handleRect", handleRect);
    archive.Field("onValueChanged", onValueChanged);
}

REGISTER_COMPONENT(Slider);

}  // namespace engine
