#pragma once
// What the EventSystem tells components about the pointer (Unity's IPointerDownHandler and
// friends): a component implements the interfaces it cares about.
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};       // pixels, origin bottom left
    Vector2 delta{0, 0};          // since the previous pointer event
    Vector2 pressPosition{0, 0};  // where the press began
    Ref<GameObject> pointerCurrentRaycast;  // the topmost raycast target under the pointer
    Ref<GameObject> pointerEnter;           // what the pointer is over (enter/exit)
    Ref<GameObject> pointerPress;           // what took the press (down/up/click)
    Ref<GameObject> pointerDrag;            // what takes the drag
    bool eligibleForClick = false;
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
// Down and up on the same object (the one that took the press).
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};
// A drag begins once the pointer moved EventSystem::pixelDragThreshold from the press, or at
// the first move when the handler does not use the threshold (sliders).
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
    virtual bool UsesDragThreshold() const { return true; }
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
