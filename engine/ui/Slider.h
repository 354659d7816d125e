#pragma once
// A value between minValue and maxValue set by pressing or dragging along the control (Unity's
// Slider). The fill rect's anchors follow the value (anchor it in a parent "fill area" with zero
// offsets), and so does the handle's position. The pointer is mapped through the handle's parent
// rect, else the fill's parent rect, else the slider's own.
#include "engine/core/Object.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    CallbackList<float> onValueChanged;

    float value() const { return _value; }
    // Clamped to the range (and rounded with wholeNumbers); onValueChanged runs when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    void Awake() override;
    SERIALIZE_FIELDS(Slider, Selectable);
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    bool UsesDragThreshold() const override { return false; }

private:
    float Constrain(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void FollowPointer(Vector2 screenPoint);

    float _value = 0;
};

}  // namespace engine
