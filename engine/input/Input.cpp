/*
 * Turns each frame's platform events into a mouse view and a touch view of one pointer. BeginFrame
 * passes pointer events through AcceptPointer, which tracks the held finger, then records the
 * accepted ones for the mouse and queues them for the touch. AdvanceTouch runs last and moves the
 * touch on by at most one phase. All of it shares the single static State behind S().
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Screen.h"

namespace engine {

Input::State& Input::S() {
    static State state;
    return state;
}

void Input::Reset() { S() = State(); }

bool Input::AcceptPointer(const PlatformEvent& event) {
    State& s = S();
    switch (event.type) {
        case PlatformEventType::PointerDown:
            if (s.pointerDown) return false;
            s.pointerDown = true;
            s.pointerId = event.pointerId;
            return true;
        case PlatformEventType::PointerMove:
            return s.pointerDown && event.pointerId == s.pointerId;
        case PlatformEventType::PointerUp:
            // The id check drops the release of an ignored second finger: if 3 is held and 5 was
            // refused, 5's up must not end 3's press.
            if (!s.pointerDown || event.pointerId != s.pointerId) return false;
            s.pointerDown = false;
            return true;
        default:
            return false;
    }
}

// A finger held when the app loses focus or goes to the background may never report its
// release; end it here so the next press is not taken for a second finger.
void Input::ReleaseHeldPointer() {
    State& s = S();
    if (!s.pointerDown) return;
    // Made by hand and not sent through BeginFrame's loop, so it has to update the tracking, both
    // event lists and buttonUp itself. It uses the last known position, so the release adds no
    // movement.
    PlatformEvent up;
    up.type = PlatformEventType::PointerUp;
    up.position = s.mousePosition;
    up.pointerId = s.pointerId;
    AcceptPointer(up);
    s.frameEvents.push_back(up);
    s.touchQueue.push_back(up);
    s.buttonUp = true;
}

void Input::BeginFrame(std::span<const PlatformEvent> events) {
    State& s = S();
    s.frameEvents.clear();
    // These last one frame; pointerDown and backHeld carry over.
    s.buttonDown = s.buttonUp = s.backDown = false;
    for (const PlatformEvent& event : events) {
        switch (event.type) {
            case PlatformEventType::PointerDown:
            case PlatformEventType::PointerMove:
            case PlatformEventType::PointerUp:
                if (!AcceptPointer(event)) break;
                s.frameEvents.push_back(event);
                s.touchQueue.push_back(event);
                s.mousePosition = event.position;
                if (event.type == PlatformEventType::PointerDown) s.buttonDown = true;
                if (event.type == PlatformEventType::PointerUp) s.buttonUp = true;
                break;
            case PlatformEventType::Back: s.backDown = s.backHeld = true; break;
            // Leaves backDown set, so a press and release within one frame still shows as a press.
            case PlatformEventType::BackReleased: s.backHeld = false; break;
            case PlatformEventType::FocusGained: AppLifecycle::SetFocus(true); break;
            case PlatformEventType::FocusLost:
                // Comes before the notification, so listeners find the pointer already released.
                ReleaseHeldPointer();
                s.backHeld = false;  // its release goes to whoever has the focus now
                AppLifecycle::SetFocus(false);
                break;
            case PlatformEventType::Pause:
                ReleaseHeldPointer();
                AppLifecycle::SetPaused(true);
                break;
            case PlatformEventType::Resume: AppLifecycle::SetPaused(false); break;
            case PlatformEventType::Resized: Screen::SetSize(event.size.x, event.size.y); break;
            case PlatformEventType::Quit: break;  // the app loop's business
        }
    }
    AdvanceTouch();
}

// One phase per frame: Began takes the down alone; a held touch takes the moves up to and
// including its up. What is left waits for the next frame.
void Input::AdvanceTouch() {
    State& s = S();
    // Ended has been shown for one frame. Going on from here lets a queued press begin in this
    // same frame.
    if (s.touchActive && s.touch.phase == TouchPhase::Ended) s.touchActive = false;
    if (!s.touchActive) {
        if (s.touchQueue.empty()) return;
        // The queue holds accepted events only, so it starts with a down.
        const PlatformEvent down = s.touchQueue.front();
        s.touchQueue.pop_front();
        s.touch = Touch{down.pointerId, down.position, {0, 0}, TouchPhase::Began};
        s.touchActive = true;
        return;
    }
    Vector2 previous = s.touch.position;
    bool ended = false;
    // Stops at an up so the next press keeps its own Began. With a down at x 10, a move to 14 and
    // an up at 20 in one frame, this frame shows Began at 10, the next Ended at 20 with a delta of
    // 10, and the one after no touch.
    while (!s.touchQueue.empty() && !ended) {
        const PlatformEvent event = s.touchQueue.front();
        s.touchQueue.pop_front();
        s.touch.position = event.position;
        ended = event.type == PlatformEventType::PointerUp;
    }
    s.touch.deltaPosition = s.touch.position - previous;
    // A release wins over movement; its delta is still filled in.
    s.touch.phase = ended ? TouchPhase::Ended
                    : s.touch.deltaPosition != Vector2(0, 0) ? TouchPhase::Moved
                                                             : TouchPhase::Stationary;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().buttonDown; }

bool Input::GetMouseButtonUp(int button) { return button == 0 && S().buttonUp; }

bool Input::GetMouseButton(int button) { return button == 0 && (S().pointerDown || S().buttonDown); }

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input::GetTouch({}): there are {} touches", index, touchCount());
        return {};
    }
    return S().touch;
}

bool Input::GetKeyDown(KeyCode key) { return key == KeyCode::Escape && S().backDown; }

bool Input::GetKey(KeyCode key) { return key == KeyCode::Escape && (S().backHeld || S().backDown); }

}  // namespace engine
