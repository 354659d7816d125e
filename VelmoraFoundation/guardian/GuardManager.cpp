/*
 * Answers the ad question from a cached VPN probe, which is renewed inside the query itself rather
 * than by a timer.
 */
#include "VelmoraFoundation/guardian/GuardManager.h"

#include <cstdlib>

#include "VelmoraFoundation/common/FrameworkClock.h"
#include "VelmoraFoundation/config/VelmoraAppSettings.h"
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"
#include "VelmoraFoundation/util/PlatformUtil.h"

namespace VelmoraFoundation {

GuardManager& GuardManager::Instance() {
    static GuardManager instance;
    return instance;
}

bool GuardManager::IsEligibleForAds() {
    const VelmoraAppSettings* settings = VelmoraAppSettingsLoader::AppSettings();
    // Missing settings count as guard enabled. With the guard disabled no probe is made.
    bool guardEnabled = settings ? settings->IsGuardianEnabled() : true;
    if (guardEnabled && !_currentVPNActive) {
        int64_t now = FrameworkClock::NowUnixSeconds();
        // The absolute difference also forces a probe after the clock was set back by more than 10
        // s; a gap of exactly 10 s still uses the cached answer.
        if (_lastCheckTimestamp < 0 || std::llabs(now - _lastCheckTimestamp) > PROBE_INTERVAL_SECONDS) {
            _currentVPNActive = PlatformUtil::IsVpnActive();
            _lastCheckTimestamp = now;
        }
    }
    return !_currentVPNActive;
}

void GuardManager::ResetForTests() {
    _currentVPNActive = false;
    _lastCheckTimestamp = -1;
}

}  // namespace VelmoraFoundation
