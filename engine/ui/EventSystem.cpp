/*
 * Turns the frame's pointer events into handler calls on UI objects. Process brings the layout up
 * to date, then hands each event to PointerDown, PointerMove or PointerUp, which all start with
 * MoveTo: it raycasts and sends exit and enter calls. _pointer carries the press and the drag from
 * one event to the next. Handlers may destroy objects, so it holds them as Refs, which are read
 * again after calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiComponent.h"

namespace engine {
namespace {
using RectTransformUtility::PixelRay;

// Topmost first: later children before earlier ones, children before their parent.
void CollectHits(const GameObject& object, const GroupState& above, const PixelRay& ray, std::vector<GameObject*>& hits) {
    if (!object.activeInHierarchy()) return;
    UiNode node(object);
    GroupState state = node.hasGroup ? above.Enter(object) : above;
    if (!state.blocksRaycasts) return;
    const RectTransform* rect = RectTransformOf(&object);
    std::optional<Vector2> local = rect ? RectTransformUtility::RayToLocalPoint(*rect, ray) : std::nullopt;
    bool inside = local && rect->rect().Contains(*local);
    // Children may stick out of their parent's rect, so they are tested even when the parent is
    // missed, unless it clips them.
    if (inside || !node.clipsChildren) {
        const auto& children = object.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) CollectHits(**it, state, ray, hits);
    }
    // Added after the children, which puts them in front of their parent in the list.
    if (inside && node.graphic && node.graphic->raycastTarget) hits.push_back(const_cast<GameObject*>(&object));
}

// The components of `object` implementing I, taken before any is called (a handler may add or
// remove components).
template <class I>
std::vector<Ref<Component>> HandlersOn(const GameObject& object) {
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object.components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
    return handlers;
}

template <class I>
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// Calls every handler of I on `object`.
template <class I>
void Execute(GameObject* object, void (I::*method)(const PointerEventData&), const PointerEventData& data) {
    if (!object) return;
    // Checked again right before the call, since an earlier handler may have destroyed or disabled
    // this one.
    for (const Ref<Component>& handler : HandlersOn<I>(*object))
        if (Component* c = handler.Get(); c && c->isActiveAndEnabled()) (dynamic_cast<I*>(c)->*method)(data);
}

// The object at or above `object` with a handler of I.
template <class I>
GameObject* HandlerAbove(GameObject* object) {
    for (GameObject* g = object; g; g = g->parent())
        if (HasHandler<I>(*g)) return g;
    return nullptr;
}

// Runs from `from` upwards and leaves out `stop`; a null `stop` takes the chain up to the root.
std::vector<Ref<GameObject>> ChainUpTo(GameObject* from, const GameObject* stop) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = from; g && g != stop; g = g->parent()) chain.emplace_back(g);
    return chain;
}

const GameObject* CommonAncestor(const GameObject* a, const GameObject* b) {
    // Goes up from `a`, so the first match is the nearest shared ancestor. Null if either is null
    // or they are in separate trees.
    for (const GameObject* x = a; x; x = x->parent())
        for (const GameObject* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}
}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<GameObject*> hits;
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // The canvases come bottom first and the hits must be topmost first, hence the reverse walk.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::optional<Matrix4x4> toClip = (*it)->worldToClip();
        std::optional<PixelRay> ray = toClip ? RectTransformUtility::ScreenPointToRay(*toClip, screenPoint) : std::nullopt;
        if (!ray) continue;
        // Groups above the canvas count too.
        const GameObject& root = *(*it)->gameObject();
        GroupState above = root.parent() ? GroupState::At(*root.parent()) : GroupState{};
        CollectHits(root, above, *ray, hits);
    }
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) {
    std::vector<GameObject*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::Reset() {
    // Forgets any press or drag without sending up, end-drag or exit calls.
    _pointer = PointerEventData();
    _overUi = false;
}

void EventSystem::Process() {
    // Must come before the events, or the raycasts would test last frame's rects.
    Canvas::UpdateLayouts();
    std::span<const PlatformEvent> events = Input::pointerEvents();
    for (const PlatformEvent& event : events) {
        switch (event.type) {
            case PlatformEventType::PointerDown:
                _pointer.pointerId = event.pointerId;
                PointerDown(event.position);
                break;
            case PlatformEventType::PointerMove: PointerMove(event.position); break;
            case PlatformEventType::PointerUp: PointerUp(event.position); break;
            default: break;
        }
    }
    bool held = Input::GetMouseButton(0);
    // The UI may have moved under a finger that stayed still.
    if (events.empty() && held) MoveTo(_pointer.position);
    // Without a button held, the pointer counts only in a frame with events: the frame of a
    // release can still be over the UI, the next quiet one is not.
    _overUi = (held || !events.empty()) && _pointer.pointerCurrentRaycast;
}

void EventSystem::MoveTo(Vector2 position) {
    _pointer.delta = position - _pointer.position;
    _pointer.position = position;
    GameObject* hit = Raycast(position);
    // Stored before SetEntered, whose handlers are given _pointer.
    _pointer.pointerCurrentRaycast = hit;
    SetEntered(hit);
}

void EventSystem::SetEntered(GameObject* target) {
    GameObject* previous = _pointer.pointerEnter.Get();
    if (previous == target) return;
    const GameObject* common = CommonAncestor(previous, target);
    // Objects above both targets get no call: going from A/B to A/C exits B and enters C, and A
    // hears nothing. Both chains are taken before a handler can change the hierarchy.
    std::vector<Ref<GameObject>> left = ChainUpTo(previous, common), entered = ChainUpTo(target, common);
    _pointer.pointerEnter = target;
    for (const Ref<GameObject>& g : left) Execute(g.Get(), &IPointerExitHandler::OnPointerExit, _pointer);
    for (const Ref<GameObject>& g : entered) Execute(g.Get(), &IPointerEnterHandler::OnPointerEnter, _pointer);
}

void EventSystem::PointerDown(Vector2 position) {
    MoveTo(position);
    // The way from the last known position to a new press is not a movement.
    _pointer.delta = {0, 0};
    _pointer.pressPosition = position;
    _pointer.eligibleForClick = true;
    _pointer.dragging = false;
    GameObject* hit = _pointer.pointerCurrentRaycast.Get();
    GameObject* pressed = HandlerAbove<IPointerDownHandler>(hit);
    // Without a down handler, a click handler takes the press.
    _pointer.pointerPress = pressed ? pressed : HandlerAbove<IPointerClickHandler>(hit);
    // Found before OnPointerDown runs, so that the handler sees the complete press state.
    _pointer.pointerDrag = HandlerAbove<IDragHandler>(hit);
    Execute(pressed, &IPointerDownHandler::OnPointerDown, _pointer);
}

void EventSystem::PointerMove(Vector2 position) {
    MoveTo(position);
    GameObject* drag = _pointer.pointerDrag.Get();
    if (!drag) return;
    if (!_pointer.dragging) {
        // One handler that uses the threshold is enough to hold back the drag for the whole
        // object.
        bool threshold = false;
        for (const auto& c : drag->components())
            if (auto* handler = dynamic_cast<IDragHandler*>(c.get()); handler && c->isActiveAndEnabled())
                threshold = threshold || handler->UsesDragThreshold();
        // Measured from the press and not from the last move, so small moves add up.
        if (threshold && glm::length(position - _pointer.pressPosition) < pixelDragThreshold) return;
        _pointer.dragging = true;
        Execute(drag, &IBeginDragHandler::OnBeginDrag, _pointer);
        // Dragging something else than what took the press cancels the press.
        if (GameObject* pressed = _pointer.pointerPress.Get(); pressed && pressed != drag) {
            // The pressed object still gets its up call, but clearing the press below means that
            // no click follows.
            Execute(pressed, &IPointerUpHandler::OnPointerUp, _pointer);
            _pointer.eligibleForClick = false;
            _pointer.pointerPress = nullptr;
        }
    }
    // Read again because the handlers above may have destroyed the object. The move that begins a
    // drag also sends its first OnDrag.
    Execute(_pointer.pointerDrag.Get(), &IDragHandler::OnDrag, _pointer);
}

void EventSystem::PointerUp(Vector2 position) {
    // Raycasts first, so the click is judged by what lies under the pointer at release.
    MoveTo(position);
    GameObject* pressed = _pointer.pointerPress.Get();
    Execute(pressed, &IPointerUpHandler::OnPointerUp, _pointer);
    GameObject* clicked = HandlerAbove<IPointerClickHandler>(_pointer.pointerCurrentRaycast.Get());
    // pointerPress is tested once more because OnPointerUp may have destroyed the object, leaving
    // `pressed` dangling. A drag on the pressed object itself does not prevent the click.
    if (pressed && pressed == clicked && _pointer.eligibleForClick && _pointer.pointerPress)
        Execute(pressed, &IPointerClickHandler::OnPointerClick, _pointer);
    if (_pointer.dragging) Execute(_pointer.pointerDrag.Get(), &IEndDragHandler::OnEndDrag, _pointer);
    // Cleared only now, so that the up, click and end-drag handlers still see the press.
    _pointer.pointerPress = nullptr;
    _pointer.pointerDrag = nullptr;
    _pointer.eligibleForClick = false;
    _pointer.dragging = false;
    // After a release nothing is hovered, so the exit calls go out. pointerCurrentRaycast stays
    // for Process to read.
    SetEntered(nullptr);
}

}  // namespace engine
