#pragma once
// Unity's legacy input API for one finger (the mouse plays the finger on the desktop), fed once a
// frame with the platform's events. A second pointer pressed while the first is down is ignored.
//
// The mouse view reports everything that happened in the frame: a press and a release in the
// same frame make GetMouseButtonDown and GetMouseButtonUp both true. The touch view shows one
// phase per frame, so a press released in the frame it began shows Began now and Ended in the
// next frame; no phase is ever skipped.
#include <deque>
#include <span>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/platform/Platform.h"

namespace engine {

enum class KeyCode { Escape };  // the back key (Escape on the desktop, back on a phone)

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       // pixels, origin bottom left
    Vector2 deltaPosition{0, 0};  // since the previous frame's touch
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Applies this frame's events: pointers, the back key, focus and pause (raised through
    // AppLifecycle) and Resized (sets Screen's size). Call once per frame, before anything reads input.
    static void BeginFrame(std::span<const PlatformEvent> events);
    static void Reset();

    // Button 0 is the finger; other buttons never report anything.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Held at the end of the frame, or pressed during it (a press is never invisible).
    static bool GetMouseButton(int button);
    // Where the pointer last was, in pixels with the origin bottom left; z is 0.
    static Vector3 mousePosition() { return {S().mousePosition, 0.0f}; }

    static int touchCount() { return S().touchActive ? 1 : 0; }
    // The touch at `index`; out of range logs an error and gives a default touch.
    static Touch GetTouch(int index);

    static bool GetKeyDown(KeyCode key);
    // Held at the end of the frame, or pressed during it.
    static bool GetKey(KeyCode key);

    // This frame's pointer events in order, only the tracked finger's, each down matched by an
    // up (the EventSystem replays them).
    static std::span<const PlatformEvent> pointerEvents() { return S().frameEvents; }

private:
    struct State {
        std::vector<PlatformEvent> frameEvents;
        bool pointerDown = false;
        int pointerId = 0;
        Vector2 mousePosition{0, 0};
        bool buttonDown = false;
        bool buttonUp = false;
        bool backDown = false;
        bool backHeld = false;
        // The touch view lags behind the events when more than one phase happens in a frame.
        std::deque<PlatformEvent> touchQueue;
        bool touchActive = false;
        Touch touch;
    };
    static State& S();
    static bool AcceptPointer(const PlatformEvent& event);
    static void AdvanceTouch();
    static void ReleaseHeldPointer();
};

}  // namespace engine
