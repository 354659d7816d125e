/*
 * Runs a Dear ImGui context of its own over the game: SDL events go in through the platform's
 * event filter, and each finished frame gets the panels drawn on top. TakeEvent keeps the pointer
 * state and the toggles, and Draw later turns them into one ImGui frame. The two also meet in
 * _panelRects: Draw records where the panels landed, and the events that follow are tested against
 * those rectangles to decide whether the game sees them. Cheat buttons that touch the level flow
 * are queued for the main thread's next drain instead of running while the panel draws.
 */
#include "devtools/DevTools.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstring>

#include "devtools/backends/ImGuiGles3.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/platform/SdlPlatform.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/core/GameData.h"
#include "game/core/LevelManger.h"
#include "game/ui/CoinHolder.h"

namespace devtools {
namespace {
constexpr float PANEL_WIDTH = 250;
constexpr float TIME_SCALES[] = {0, 0.25f, 1, 4};

const char* ModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Waiting: return "Waiting";
        case GameMode::Scanning: return "Scanning";
        case GameMode::Shooting: return "Shooting";
        case GameMode::Swapping: return "Swapping";
    }
    return "?";
}

// Matches the release as well as the press, so the game sees neither half of the toggle key.
bool IsToggleKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    SDL_Keycode key = event.key.keysym.sym;
    return key == SDLK_BACKQUOTE || key == SDLK_F1;
}

// A level flow operation, run in the next frame's job phase (before any Update, as a tap's
// click is) rather than while the panels draw between frames.
template <class F>
void Post(F operation) {
    engine::PostToMainThread(operation);
}
}  // namespace

// The window's GL context must be current here, since the version query and the back end's setup
// both act on it.
DevTools::DevTools(engine::SdlPlatform& platform, bool open, const AutoplayBot* bot)
    : _platform(platform), _bot(bot), _open(open) {
    IMGUI_CHECKVERSION();
    _context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no layout file beside the program
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 4;
    // Plain lines: the overlay's two 240-point graphs cost a third as much to build.
    ImGui::GetStyle().AntiAliasedLines = false;
    // An ES context reports a version that starts with "OpenGL ES", the 9 characters compared
    // here. Any other string, or null, selects the desktop back end.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    _gles = version && std::strncmp(version, "OpenGL ES", 9) == 0;
    ImGui_ImplSDL2_InitForOpenGL(platform.window(), platform.glContext());
    bool ready = _gles ? ImGui_ImplOpenGLES3_Init("#version 300 es") : ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!ready) engine::Log::Error("devtools: the OpenGL back end of the panels did not start");
    // Set last, so no event arrives before the context and back ends exist. The lambda holds this
    // object's address, so the destructor has to clear it.
    platform.SetEventFilter([this](const SDL_Event& event) { return TakeEvent(event); });
}

DevTools::~DevTools() {
    _platform.SetEventFilter(nullptr);
    // The button that ends a reveal goes away with the panel, so one still held is undone here.
    _cheats.SetAliensRevealed(false);
    ImGui::SetCurrentContext(_context);
    // The back ends go before the context, because they keep their state in it.
    if (_gles) ImGui_ImplOpenGLES3_Shutdown();
    else ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(_context);
}

bool DevTools::TakeEvent(const SDL_Event& event) {
    if (IsToggleKey(event)) {
        // Key repeats are swallowed without effect, otherwise holding the key would flip the
        // panels on and off.
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            // From overlay only, open becomes false || true, so the panels come back instead of
            // closing; with the full panels showing it is false || false and they close.
            _open = !_open || _overlayOnly;
            _overlayOnly = false;
        }
        // While closed, a release returns before the code that clears this flag; left set, it
        // would swallow pointer motion after the next opening.
        if (!_open) _pressTaken = false;
        return true;
    }
    // Where the pointer is and whether it is held, followed from the events themselves (the
    // back end would poll SDL's mouse state, which scripted and headless events never set).
    switch (event.type) {
        case SDL_MOUSEMOTION:
            _mouseX = float(event.motion.x);
            _mouseY = float(event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            _mouseX = float(event.button.x);
            _mouseY = float(event.button.y);
            if (event.button.button == SDL_BUTTON_LEFT) {
                _leftDown = event.type == SDL_MOUSEBUTTONDOWN;
                _leftPressed |= _leftDown;  // a click shorter than a frame still counts
            }
            break;
        default:
            break;
    }
    if (!_open) return false;
    ImGui::SetCurrentContext(_context);
    // The result is ignored: it tells whether the back end handles this kind of event, not whether
    // a panel wants it.
    ImGui_ImplSDL2_ProcessEvent(&event);
    ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            bool taken = OverPanel(_mouseX, _mouseY);
            if (event.button.button == SDL_BUTTON_LEFT) _pressTaken = taken;
            return taken;
        }
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return OverPanel(_mouseX, _mouseY);
            // A release follows its press, wherever the pointer is now. A drag from a panel onto
            // the game ends here, and one from the game onto a panel still reaches the game, which
            // would otherwise think the finger is held.
            if (_pressTaken) {
                _pressTaken = false;
                return true;
            }
            return false;
        case SDL_MOUSEMOTION:
            // Plain hovering still reaches the game; only a drag begun on a panel is withheld.
            return _pressTaken;
        case SDL_MOUSEWHEEL:
            return OverPanel(_mouseX, _mouseY);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return io.WantCaptureKeyboard;
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return io.WantTextInput;
        default:
            return false;
    }
}

// Right and bottom edges are excluded: a panel at x 6 and 250 wide takes 6 up to, but not
// including, 256. The popup query reads the current ImGui context, so the caller sets that first.
bool DevTools::OverPanel(float x, float y) const {
    for (const Rect& r : _panelRects)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    // An open popup (a menu of a panel) takes every press, as it closes on one outside.
    return ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

// Call between Begin and End, as it asks for the current window; a collapsed window reports just
// its title bar.
void DevTools::RememberPanelRect() {
    ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    _panelRects.push_back({pos.x, pos.y, size.x, size.y});
}

void DevTools::Draw() {
    // Sampling and hiding go on while the panels are closed, so the graphs have no gap and newly
    // opened menus stay hidden.
    _overlay.Sample();
    _cheats.KeepUiHidden();
    if (!_open) {
        _panelRects.clear();
        return;
    }
    ImGui::SetCurrentContext(_context);
    if (_gles) ImGui_ImplOpenGLES3_NewFrame();
    else ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Written after the back end's NewFrame and before ImGui::NewFrame, which reads them.
    io.MousePos = ImVec2(_mouseX, _mouseY);
    // With a press and release both between two draws, _leftDown is false but _leftPressed is
    // true: this frame sees the button down, the next sees it up, and ImGui counts a click.
    io.MouseDown[0] = _leftDown || _leftPressed;
    _leftPressed = false;
    ImGui::NewFrame();

    _panelRects.clear();
    // In overlay-only mode the rectangle list stays empty, so presses go to the game.
    if (!_overlayOnly) {
        // Has to come first: the loader panel takes its position from the rectangle this one
        // records.
        DrawCheatPanel();
        DrawLoaderPanel();
    }
    _overlay.Draw();

    ImGui::Render();
    if (_gles) ImGui_ImplOpenGLES3_RenderDrawData(ImGui::GetDrawData());
    else ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevTools::DrawCheatPanel() {
    ImGui::SetNextWindowPos(ImVec2(6, 6), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(PANEL_WIDTH, 0), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    bool expanded = ImGui::Begin("Cheats", nullptr, ImGuiWindowFlags_NoSavedSettings);
    // Recorded before the collapsed case returns, so the title bar still takes presses and the
    // loader panel has a rectangle to sit under.
    RememberPanelRect();
    if (!expanded) {
        ImGui::End();
        return;
    }
    LevelManger* flow = LevelManger::I();
    const GameDataSave& saved = flow->gameData()->data;
    // Saved indices count from 0 and are shown from 1: level 2, step 0 reads "3.1".
    ImGui::Text("saved %d.%d  scene %s%s", saved.currentLevel + 1, saved.currentStep + 1,
                LevelManger::previousLevel.c_str(), flow->isLevelBonus ? " (bonus)" : "");
    ImGui::Text("mode %s  aliens %d of %d", ModeName(flow->mode), flow->remainAliens, flow->totalAliens);
    ImGui::Text("%s%s%s%s%s", flow->isPlaying ? "playing " : "", flow->isStarted ? "started " : "",
                flow->isWin ? "win " : "", flow->isLose ? "lose " : "", flow->isLoading ? "loading" : "");
    if (_bot) ImGui::TextWrapped("bot: %s", _bot->status().c_str());
    ImGui::Separator();

    // Two buttons and the gap fill a row: 234 available with a spacing of 8 gives (234 - 8) / 2 =
    // 113 each.
    float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) / 2;
    auto button = [half](const char* label) { return ImGui::Button(label, ImVec2(half, 0)); };
    // The queued operations are static functions or capture nothing, so a job that is still
    // waiting holds no pointer to this object.
    if (button("Jump to start")) Post(&Cheats::JumpToStart);
    ImGui::SameLine();
    if (button("Replay")) Post(&Cheats::Replay);
    if (button("Previous level")) Post(&Cheats::PreviousLevel);
    ImGui::SameLine();
    if (button("Next level")) Post(&Cheats::NextLevel);
    if (button("Win now")) Post(&Cheats::WinNow);
    ImGui::SameLine();
    if (button("Lose now")) Post(&Cheats::LoseNow);
    if (button("Coins +1000")) Post([] { Cheats::AddCoins(1000); });
    ImGui::SameLine();
    ImGui::Text("%d coins", CoinHolder::Balance());

    bool hidden = _cheats.uiHidden();
    if (ImGui::Checkbox("Hide UI", &hidden)) _cheats.SetUiHidden(hidden);
    // Lines up with the right-hand buttons: padding 8, button 113 and spacing 8 put it at 129.
    ImGui::SameLine(half + ImGui::GetStyle().ItemSpacing.x + ImGui::GetStyle().WindowPadding.x);
    ImGui::Checkbox("Overlay only", &_overlayOnly);
    ImGui::Button("Reveal aliens (hold)", ImVec2(-1, 0));
    // Active for as long as the press lasts, even if the pointer slides off the button.
    bool held = ImGui::IsItemActive();
    // Called on a change only. If the revealed camera's handle goes null during the hold, the two
    // differ again and the reveal is applied anew.
    if (held != _cheats.aliensRevealed()) _cheats.SetAliensRevealed(held);

    ImGui::TextUnformatted("time");
    float scale = engine::Time::timeScale();
    for (float option : TIME_SCALES) {
        ImGui::SameLine();
        char label[16];
        std::snprintf(label, sizeof(label), "%gx", double(option));
        // The options are exact as floats, so equality works; a scale set elsewhere to another
        // value leaves no button marked.
        if (ImGui::RadioButton(label, scale == option)) Cheats::SetTimeScale(option);
    }
    ImGui::End();
}

void DevTools::DrawLoaderPanel() {
    // Kept under the cheat panel, however tall that is (or collapsed).
    const Rect& cheats = _panelRects.front();
    // Set every frame, so this panel follows the cheat panel when that is moved or collapsed: at y
    // 6 and 300 tall, this one starts at 312.
    ImGui::SetNextWindowPos(ImVec2(cheats.x, cheats.y + cheats.h + 6), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(PANEL_WIDTH, 0), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    bool expanded = ImGui::Begin("Test levels", nullptr, ImGuiWindowFlags_NoSavedSettings);
    RememberPanelRect();
    if (expanded) _loader.Draw();
    ImGui::End();
}

}  // namespace devtools
