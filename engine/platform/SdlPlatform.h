#pragma once
// SDL2 back end of the platform seam: desktop window, or SDL's offscreen driver (EGL on
// Mesa, no X server) when headless. The mouse plays the finger.
#include <cstdint>
#include <functional>

#include "engine/platform/Platform.h"

struct SDL_Window;
struct _SDL_Haptic;
union SDL_Event;

namespace engine {

class SdlPlatform final : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool Open(const WindowConfig& config) override;
    void Close() override;
    bool IsOpen() const override { return _context != nullptr; }
    bool IsHeadless() const override { return _headless; }
    glm::ivec2 DrawableSize() const override;

    bool PollEvent(PlatformEvent& event) override;
    void SwapBuffers() override;

    double Now() const override;

    void Vibrate(int milliseconds) override;
    bool OpenURL(const std::string& url) override;
    void RequestQuit() override { _quitPending = true; }

    // Sees every SDL event before it is translated; an event it returns true for is taken
    // (a developer overlay's keys and clicks) and never reaches the game. Empty: none is taken.
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) { _eventFilter = std::move(filter); }
    SDL_Window* window() const { return _window; }
    void* glContext() const { return _context; }

private:
    bool TryOpen(const WindowConfig& config, bool headless);
    bool Translate(const SDL_Event& in, PlatformEvent& out);
    glm::vec2 ToPixels(int x, int y) const;
    void OpenHaptic();

    std::function<bool(const SDL_Event&)> _eventFilter;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    _SDL_Haptic* _haptic = nullptr;
    bool _headless = false;
    bool _hapticSubsystem = false;
    bool _pointerDown = false;
    bool _minimised = false;
    bool _quitPending = false;
    uint64_t _clockStart = 0;
    double _clockPeriod = 0;
};

}  // namespace engine
