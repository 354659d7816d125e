#pragma once
// Sends the pointer to the UI (Unity's EventSystem with its graphic raycasters), static: no scene
// object is needed. Once a frame, after Input::BeginFrame, Process() replays the frame's pointer
// events in order against the raycast targets:
//   - the target is the topmost raycastTarget Graphic under the pointer: canvases from the top,
//     later siblings before earlier ones, children before their parent; inactive objects,
//     disabled graphics, subtrees of a CanvasGroup that does not block raycasts and children
//     outside a mask are passed over;
//   - down goes to the nearest handler at or above the target, up to the object that took the
//     down, click when the up lands on that same object; enter/exit as the target changes (a
//     lifted finger is over nothing); drags to the nearest drag handler.
// Game input code asks IsPointerOverGameObject() to ignore touches that land on the UI.
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class GameObject;

class EventSystem {
public:
    // Movement from the press, in pixels, after which a drag begins (Unity's default).
    static inline float pixelDragThreshold = 10;

    static void Process();
    // True while the finger is down, or went down or up this frame, over a raycast target.
    static bool IsPointerOverGameObject() { return _overUi; }
    // Raycast targets under the pixel, topmost first.
    static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
    // The topmost one, or null.
    static GameObject* Raycast(Vector2 screenPoint);
    static const PointerEventData& pointer() { return _pointer; }
    static void Reset();

private:
    static void PointerDown(Vector2 position);
    static void PointerMove(Vector2 position);
    static void PointerUp(Vector2 position);
    static void MoveTo(Vector2 position);
    static void SetEntered(GameObject* target);

    static inline PointerEventData _pointer;
    static inline bool _overUi = false;
};

}  // namespace engine
