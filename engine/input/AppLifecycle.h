#pragma once
// Focus and pause notifications of the application (Unity's OnApplicationFocus and
// OnApplicationPause). Input::BeginFrame raises them from the platform's events, only on a change.
#include "engine/core/Event.h"

namespace engine {

class AppLifecycle {
public:
    // hasFocus: true when the window got the focus back.
    static Event<bool>& onFocus();
    // paused: true when the app went to the background (minimised), false when it came back.
    static Event<bool>& onPause();

    static bool hasFocus() { return _hasFocus; }
    static bool isPaused() { return _paused; }

    // Raise the event when the state changes (Input calls these).
    static void SetFocus(bool hasFocus);
    static void SetPaused(bool paused);
    // Back to focused and running; the listeners stay.
    static void Reset();

private:
    static inline bool _hasFocus = true;
    static inline bool _paused = false;
};

}  // namespace engine
