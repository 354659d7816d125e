/*
 * Stores the new focus or pause state before invoking its event, so a listener that queries the
 * class sees the value it was given; Reset changes both flags without telling the listeners.
 */
#include "engine/input/AppLifecycle.h"

namespace engine {

Event<bool>& AppLifecycle::onFocus() {
    static Event<bool> event;
    return event;
}

Event<bool>& AppLifecycle::onPause() {
    static Event<bool> event;
    return event;
}

void AppLifecycle::SetFocus(bool hasFocus) {
    if (hasFocus == _hasFocus) return;
    _hasFocus = hasFocus;
    onFocus().Invoke(hasFocus);
}

void AppLifecycle::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    onPause().Invoke(paused);
}

void AppLifecycle::Reset() {
    _hasFocus = true;
    _paused = false;
}

}  // namespace engine
