#pragma once
// The platform seam: everything the engine asks of the device, written down once. A back end
// (SdlPlatform for the desktop and headless runs; a phone port later) supplies this list and
// nothing else touches the operating system's windowing, input or clock.
#include <glm/vec2.hpp>
#include <string>

namespace engine {

struct WindowConfig {
    int width = 540;  // a phone held upright
    int height = 960;
    std::string title = "xenoscan";
    bool resizable = true;
    // No visible window: an offscreen GL context (tests, CI, machines without a display).
    bool headless = false;
    bool vsync = true;
    // OpenGL ES 3.0, the phones' API, instead of desktop OpenGL 3.3 core. The environment
    // setting XENOSCAN_GLES=1 asks for it too (tests run their suites on both).
    bool gles = false;
};

enum class PlatformEventType {
    PointerDown,
    PointerMove,  // only while the pointer is down: a finger does not hover
    PointerUp,
    Back,          // Escape on the desktop, the back button on a phone: pressed
    BackReleased,  // ... and let go
    FocusGained,
    FocusLost,
    Pause,   // minimised, or sent to the background
    Resume,  // restored from Pause
    Resized,
    Quit,
};

struct PlatformEvent {
    PlatformEventType type = PlatformEventType::Quit;
    // Pointer events: the pixel under the pointer, (0, 0) = bottom-left pixel of the drawable.
    glm::vec2 position{0.0f};
    int pointerId = 0;  // 0 for the mouse
    // Resized: the new drawable size in pixels.
    glm::ivec2 size{0};
};

class Platform {
public:
    virtual ~Platform() = default;

    // Opens the window with a current OpenGL 3.3 core (or ES 3.0) context. Falls back to headless when no
    // display is available; false (logged) when not even that works.
    virtual bool Open(const WindowConfig& config) = 0;
    // Destroys the context and the window; safe to call when closed.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool IsHeadless() const = 0;
    // Size of the default framebuffer in pixels (larger than the window on high-DPI screens).
    virtual glm::ivec2 DrawableSize() const = 0;

    // Takes the next pending event; false when there is none. Call it until false once a
    // frame: events arriving meanwhile are left for the next frame.
    virtual bool PollEvent(PlatformEvent& event) = 0;
    // Presents the default framebuffer. Its content is undefined afterwards.
    virtual void SwapBuffers() = 0;

    // Seconds since an arbitrary start: monotonic, sub-microsecond resolution.
    virtual double Now() const = 0;

    virtual void Vibrate(int milliseconds) = 0;
    virtual bool OpenURL(const std::string& url) = 0;
    // Asks the app to end: the next PollEvent yields Quit.
    virtual void RequestQuit() = 0;
};

}  // namespace engine
