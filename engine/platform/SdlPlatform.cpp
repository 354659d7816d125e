/*
 * Runs the engine's window, GL context, input, clock, vibration and URL launching on SDL. Open
 * makes one attempt with a visible window and, if that fails, one offscreen; a successful attempt
 * leaves both the window and the context set, a failed one leaves neither. PollEvent then drains
 * SDL's queue through an optional filter and Translate, which uses the pointer and minimised flags
 * to drop events that have no counterpart for a finger. Positions and sizes leave here in drawable
 * pixels, not window points.
 */
#include "engine/platform/SdlPlatform.h"

#include <SDL2/SDL.h>
#include <GL/gl.h>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstdlib>
#include <cstring>
#include <glm/common.hpp>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace engine {
namespace {
// SDL counts subsystem starts, so each successful init with this mask needs one quit with the same
// mask.
constexpr Uint32 VIDEO_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
constexpr float RUMBLE_STRENGTH = 0.75f;

// glGetString gives null when no context is current, and a null must not reach the log formatter.
const char* GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "?";
}

// SDL unloads the GL driver (EGL, the DRI driver, LLVM for llvmpipe) whenever its video
// subsystem stops. Holding one reference to every library the first context brought in keeps
// a reopened window from reloading the driver, and keeps the driver's global state reachable
// rather than reported by leak checkers once its library is gone.
#if defined(__linux__)
class DriverPin {
public:
    // Must run before SDL video starts. Each attempt replaces the snapshot until one has produced
    // a context.
    void Before() {
        if (!_done) _before = Loaded();
    }
    void After() {
        if (_done) return;
        _done = true;
        // Pins the difference between the two lists: with {a, b} before and {a, b, c} now, only c
        // gains a reference. RTLD_NOLOAD never loads anything; it only raises the count of a
        // library already present.
        for (const std::string& name : Loaded())
            if (!_before.count(name)) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD);  // never closed
        _before.clear();
    }

private:
    static std::set<std::string> Loaded() {
        std::set<std::string> names;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
                // The main program is listed with an empty name and is not a library to pin.
                if (info->dlpi_name && info->dlpi_name[0])
                    static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
                // A nonzero result would end the iteration early.
                return 0;
            },
            &names);
        return names;
    }

    bool _done = false;
    std::set<std::string> _before;
};
#else
class DriverPin {
public:
    void Before() {}
    void After() {}
};
#endif
// Lives for the whole process rather than per SdlPlatform, so closing a window does not forget
// that the pinning is done.
DriverPin driverPin;

// The variable can only switch GLES on: a value other than exactly "1", including "0", leaves the
// choice to the config.
bool WantsGles(const WindowConfig& config) {
    const char* setting = std::getenv("XENOSCAN_GLES");
    return config.gles || (setting && std::strcmp(setting, "1") == 0);
}

bool IsOffscreenDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}
}  // namespace

// Time counts from construction, not from Open. At a counter frequency of 10,000,000 the period is
// 0.0000001 s per tick.
SdlPlatform::SdlPlatform()
    : _clockStart(SDL_GetPerformanceCounter()), _clockPeriod(1.0 / double(SDL_GetPerformanceFrequency())) {}

SdlPlatform::~SdlPlatform() { Close(); }

bool SdlPlatform::Open(const WindowConfig& config) {
    // The existing window stays as it is; the new config is ignored.
    if (IsOpen()) {
        Log::Warning("platform: window already open");
        return true;
    }
    if (!config.headless) {
        if (TryOpen(config, false)) return true;
        Log::Warning("platform: no window ({}), falling back to headless", SDL_GetError());
    }
    return TryOpen(config, true);
}

// Expects _window and _context to be null on entry, as Close and a failed attempt leave them.
bool SdlPlatform::TryOpen(const WindowConfig& config, bool headless) {
    // SDL reads these hints when a subsystem starts, so they must be set before the init below.
    if (headless) {
        // Override, not default: an inherited SDL_VIDEODRIVER naming a display must not win.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else {
        // Undo an earlier headless run in this process.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    driverPin.Before();
    if (SDL_InitSubSystem(VIDEO_SUBSYSTEMS) != 0) {
        // A failed windowed attempt is reported by Open, which still has the headless one to try.
        if (headless) Log::Error("platform: cannot start SDL video: {}", SDL_GetError());
        return false;
    }
    bool gles = WantsGles(config);
    // SDL applies these attributes while creating the window and context, so setting them later
    // would have no effect on this one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (_window) _context = SDL_GL_CreateContext(_window);
    // Covers both failures, since without a window _context is still null.
    if (!_context) {
        if (headless)
            Log::Error("platform: cannot create an OpenGL {} context: {}", gles ? "ES 3.0" : "3.3 core", SDL_GetError());
        if (_window) SDL_DestroyWindow(_window);
        _window = nullptr;
        // Stops the video driver so that a following headless attempt can start a different one.
        SDL_QuitSubSystem(VIDEO_SUBSYSTEMS);
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // Only now has context creation loaded the driver's libraries, so an earlier call would miss
    // them.
    driverPin.After();
    // Acts on the current context, hence after SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(config.vsync && !headless ? 1 : 0);
    const char* driver = SDL_GetCurrentVideoDriver();
    // A windowed attempt can also land on an offscreen driver, for instance through
    // SDL_VIDEODRIVER=dummy, and then counts as headless.
    _headless = headless || IsOffscreenDriver(driver);
    _pointerDown = false;
    _minimised = false;
    glm::ivec2 size = DrawableSize();
    Log::Info("platform: {}x{} pixels on '{}', OpenGL {} ({})", size.x, size.y, driver ? driver : "?",
              GlString(GL_VERSION), GlString(GL_RENDERER));
    OpenHaptic();
    return true;
}

// Haptics are optional: no failure here makes Open fail. Only the first device is tried.
void SdlPlatform::OpenHaptic() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;  // no haptics: Vibrate logs instead
    // Set before looking for devices, so Close stops the subsystem even if none is opened.
    _hapticSubsystem = true;
    if (SDL_NumHaptics() <= 0) return;
    _haptic = SDL_HapticOpen(0);
    if (_haptic && SDL_HapticRumbleInit(_haptic) != 0) {
        Log::Warning("platform: haptic device '{}' cannot rumble: {}", SDL_HapticName(0), SDL_GetError());
        SDL_HapticClose(_haptic);
        _haptic = nullptr;
    }
}

// Can be called repeatedly, as each handle is cleared once released. Users go before what they
// depend on: device before haptic subsystem, context before window, window before video.
void SdlPlatform::Close() {
    if (_haptic) SDL_HapticClose(_haptic);
    _haptic = nullptr;
    if (_hapticSubsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    _hapticSubsystem = false;
    if (!_context) return;
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    _context = nullptr;
    _window = nullptr;
    SDL_QuitSubSystem(VIDEO_SUBSYSTEMS);
}

// Gives 0x0 when no window is open.
glm::ivec2 SdlPlatform::DrawableSize() const {
    glm::ivec2 size{0};
    if (_window) SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

// Delivers at most one event per call, so callers loop until it returns false. A requested quit
// comes first, even with no window open, and several requests before a poll yield one event. After
// false, event may have been reset to its default.
bool SdlPlatform::PollEvent(PlatformEvent& event) {
    if (_quitPending) {
        _quitPending = false;
        event = PlatformEvent{PlatformEventType::Quit};
        return true;
    }
    if (!IsOpen()) return false;
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl)) {
        if (_eventFilter && _eventFilter(sdl)) continue;
        if (Translate(sdl, event)) return true;
    }
    return false;
}

glm::vec2 SdlPlatform::ToPixels(int x, int y) const {
    // SDL reports window points from the top left; the engine counts drawable pixels from the
    // bottom left, as GL does.
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    // With an 800x600 window and a 1600x1200 drawable the scale is 2, so point (10, 0) becomes
    // (20, 1198) and the bottom row, y = 599, becomes 0. The lower bound of 1 prevents division by
    // zero.
    glm::vec2 scale = glm::vec2(DrawableSize()) / glm::vec2(glm::max(glm::ivec2(windowWidth, windowHeight), 1));
    return {float(x) * scale.x, float(windowHeight - 1 - y) * scale.y};
}

bool SdlPlatform::Translate(const SDL_Event& in, PlatformEvent& out) {
    out = PlatformEvent{};
    switch (in.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.type = PlatformEventType::Quit;
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            out.type = PlatformEventType::Pause;
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            out.type = PlatformEventType::Resume;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so holding the key gives a single Back.
            if (in.key.repeat || (in.key.keysym.sym != SDLK_ESCAPE && in.key.keysym.sym != SDLK_AC_BACK)) return false;
            out.type = in.type == SDL_KEYDOWN ? PlatformEventType::Back : PlatformEventType::BackReleased;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (in.button.button != SDL_BUTTON_LEFT) return false;
            bool down = in.type == SDL_MOUSEBUTTONDOWN;
            if (down == _pointerDown) return false;  // an up without a down (press began outside)
            _pointerDown = down;
            out.type = down ? PlatformEventType::PointerDown : PlatformEventType::PointerUp;
            out.position = ToPixels(in.button.x, in.button.y);
            return true;
        }
        case SDL_MOUSEMOTION:
            // Motion without a press is hovering, which a finger cannot do.
            if (!_pointerDown) return false;
            out.type = PlatformEventType::PointerMove;
            out.position = ToPixels(in.motion.x, in.motion.y);
            return true;
        case SDL_WINDOWEVENT:
            switch (in.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.type = PlatformEventType::FocusGained;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _pointerDown = false;  // its release may never come; Input ends the touch
                    out.type = PlatformEventType::FocusLost;
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimised = true;
                    out.type = PlatformEventType::Pause;
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    if (!_minimised) return false;  // also sent when leaving maximised
                    _minimised = false;
                    out.type = PlatformEventType::Resume;
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.type = PlatformEventType::Resized;
                    // Asks for the drawable size because the event itself carries window points,
                    // which differ on high-DPI displays.
                    out.size = DrawableSize();
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

void SdlPlatform::SwapBuffers() {
    if (_window) SDL_GL_SwapWindow(_window);
}

// Subtracting the integer counters before converting keeps precision when the raw counter is
// large.
double SdlPlatform::Now() const { return double(SDL_GetPerformanceCounter() - _clockStart) * _clockPeriod; }

void SdlPlatform::Vibrate(int milliseconds) {
    // A negative length would wrap in the Uint32 cast: -1 would become 4294967295 ms.
    if (milliseconds <= 0) return;
    if (_haptic && SDL_HapticRumblePlay(_haptic, RUMBLE_STRENGTH, Uint32(milliseconds)) == 0) return;
    Log::Info("vibrate {} ms", milliseconds);
}

bool SdlPlatform::OpenURL(const std::string& url) {
    // Checked before the headless branch, so a URL is refused alike in both modes.
    if (!Device::IsWebUrl(url)) {
        Log::Warning("platform: refused to open a URL that is not an http or https page");
        return false;
    }
    if (_headless) {
        Log::Info("open URL {} (headless: not launched)", url);
        return true;
    }
    Log::Info("open URL {}", url);
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("platform: cannot open URL {}: {}", url, SDL_GetError());
    return false;
}

}  // namespace engine
