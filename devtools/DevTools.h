#pragma once
// The developer tools over the game: the cheat panel, the test-level loader and the frame
// overlay, on Dear ImGui, drawn after the game's own UI. The program makes one once its window
// is open and calls Draw after each frame's render. The backquote key or F1 opens and closes
// the panels; while they are open, a press that lands on a panel, and typing into one, is
// theirs alone: the platform never hands it to the game.
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "devtools/Cheats.h"
#include "devtools/FrameOverlay.h"
#include "devtools/TestLevelLoader.h"

union SDL_Event;
class AutoplayBot;
struct ImGuiContext;
namespace engine {
class SdlPlatform;
}

namespace devtools {

class DevTools {
public:
    // Takes the platform's events from now on (its event filter), until destroyed. `bot`, when
    // the bot plays, is described in the cheat panel.
    DevTools(engine::SdlPlatform& platform, bool open, const AutoplayBot* bot = nullptr);
    ~DevTools();
    DevTools(const DevTools&) = delete;
    DevTools& operator=(const DevTools&) = delete;

    bool open() const { return _open; }
    void SetOpen(bool open) { _open = open; }
    // Only the frame overlay while open: the cheat panel and the loader put away (the panel's
    // "Overlay only" box; the toggle key brings them back).
    void SetOverlayOnly(bool overlayOnly) { _overlayOnly = overlayOnly; }
    // The panels over the frame just rendered into the default framebuffer (nothing when closed).
    void Draw();
    // True when the event is the panels' and must not reach the game.
    bool TakeEvent(const SDL_Event& event);

    Cheats& cheats() { return _cheats; }
    const FrameOverlay& overlay() const { return _overlay; }

private:
    struct Rect {
        float x, y, w, h;
    };
    bool OverPanel(float x, float y) const;
    void RememberPanelRect();
    void DrawCheatPanel();
    void DrawLoaderPanel();

    engine::SdlPlatform& _platform;
    const AutoplayBot* _bot;
    ImGuiContext* _context = nullptr;
    bool _gles = false;
    bool _open;
    bool _overlayOnly = false;
    bool _pressTaken = false;  // the left button went down on a panel and is still held
    bool _leftDown = false, _leftPressed = false;
    float _mouseX = -1e30f, _mouseY = -1e30f;
    std::vector<Rect> _panelRects;  // where the panels were drawn last
    Cheats _cheats;
    TestLevelLoader _loader;
    FrameOverlay _overlay;
};

}  // namespace devtools
