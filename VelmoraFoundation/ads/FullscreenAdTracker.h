#pragma once
// Whether a full-screen ad (interstitial, rewarded, app-open) is on screen, and when the last
// one was shown and closed, in whole Unix seconds of the framework clock. Every record and read
// takes the tracker's lock, so any thread may call; the framework clock itself follows the
// engine's frame clock, which only the game thread advances.
#include <cstdint>

namespace VelmoraFoundation {

class FullscreenAdTracker {
public:
    static void RecordFullscreenAdShown();
    static void RecordFullscreenAdClosed();
    // False while an ad shows or within `cooldownSeconds` of the last shown record; else true
    // once more than `cooldownSeconds` passed since the last close.
    static bool HasCooldownPassed(int cooldownSeconds);
    static int64_t lastFullscreenAdTimestamp();
    static bool isFullscreenAdShowing();

    static void ResetForTests();
};

}  // namespace VelmoraFoundation
