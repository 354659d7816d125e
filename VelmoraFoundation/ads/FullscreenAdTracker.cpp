/*
 * Keeps one process-wide record of full-screen ads for all formats, so that an ad of one can hold
 * back another. Showing sets the flag and the shown time, closing clears the flag and sets the
 * closed time, and the cooldown check reads all three under one lock.
 */
#include "VelmoraFoundation/ads/FullscreenAdTracker.h"

#include <cstdlib>
#include <mutex>

#include "VelmoraFoundation/common/FrameworkClock.h"

namespace VelmoraFoundation {
namespace {
std::mutex s_lock;
bool s_isFullscreenAdShowing = false;
int64_t s_fullscreenAdShownTimestamp = 0;
int64_t s_lastFullscreenAdTimestamp = 0;
}  // namespace

void FullscreenAdTracker::RecordFullscreenAdShown() {
    int64_t now = FrameworkClock::NowUnixSeconds();
    std::lock_guard lock(s_lock);
    s_isFullscreenAdShowing = true;
    s_fullscreenAdShownTimestamp = now;
}

void FullscreenAdTracker::RecordFullscreenAdClosed() {
    int64_t now = FrameworkClock::NowUnixSeconds();
    std::lock_guard lock(s_lock);
    s_isFullscreenAdShowing = false;
    s_lastFullscreenAdTimestamp = now;
}

bool FullscreenAdTracker::HasCooldownPassed(int cooldownSeconds) {
    int64_t now = FrameworkClock::NowUnixSeconds();
    std::lock_guard lock(s_lock);
    if (s_isFullscreenAdShowing) return false;
    if (s_fullscreenAdShownTimestamp > 0 && std::llabs(now - s_fullscreenAdShownTimestamp) <= cooldownSeconds) return false;
    // With a cooldown of 30 and a close at 1000, second 1030 is still refused and 1031 passes. The
    // absolute distance keeps a clock set back by a few seconds from counting as elapsed time.
    // Before any close the stored 0 lies so far back that ordinary cooldowns pass.
    return std::llabs(now - s_lastFullscreenAdTimestamp) > cooldownSeconds;
}

int64_t FullscreenAdTracker::lastFullscreenAdTimestamp() {
    std::lock_guard lock(s_lock);
    return s_lastFullscreenAdTimestamp;
}

bool FullscreenAdTracker::isFullscreenAdShowing() {
    std::lock_guard lock(s_lock);
    return s_isFullscreenAdShowing;
}

void FullscreenAdTracker::ResetForTests() {
    std::lock_guard lock(s_lock);
    s_isFullscreenAdShowing = false;
    s_fullscreenAdShownTimestamp = 0;
    s_lastFullscreenAdTimestamp = 0;
}

}  // namespace VelmoraFoundation
