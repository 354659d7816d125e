#pragma once
// The cheat panel's operations. Each goes through the game's own operations (the level flow,
// the menu stack, the rig), so popups, saves and reports follow as they do in play; a request
// made while a level loads is ignored with a line in the log, as the level flow ignores its own.
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"  // held by handle
#include "engine/ui/Canvas.h"

namespace devtools {

class Cheats {
public:
    // The rig back on the entry route's first point with its ride stopped, and the step begun
    // again from the home menu (no reload: what was zapped stays zapped).
    static void JumpToStart();
    static void Replay();
    static void NextLevel();
    // The step before the saved one (the last step of the level before at a level's first
    // step; from a bonus level, the step it was offered after), saved and loaded.
    static void PreviousLevel();
    // Every live alien dies as a zap kills it; the level flow wins as in play.
    static void WinNow();
    // As a zapped human: the lose popup follows.
    static void LoseNow();
    static void SetTimeScale(float scale);
    // Through the coin holder: stored at once, counted on the coin label when one is showing.
    static void AddCoins(int coins);

    // Every canvas of the menu stack off, or back on (those this turned off). While hidden,
    // KeepUiHidden (once a frame) turns off canvases that menus opened since have brought.
    void SetUiHidden(bool hidden);
    bool uiHidden() const { return _uiHidden; }
    void KeepUiHidden();

    // While revealed, the world camera also draws the inside bodies' layer.
    void SetAliensRevealed(bool revealed);
    bool aliensRevealed() const { return _revealedOn.Get() != nullptr; }

private:
    bool _uiHidden = false;
    std::vector<engine::Ref<engine::Canvas>> _hiddenCanvases;
    engine::Ref<engine::Camera> _revealedOn;
    uint32_t _maskBeforeReveal = 0;
};

}  // namespace devtools
