#pragma once
// The VPN guard: whether this device may get ads. A VPN seen once keeps ads off for the rest
// of the run; the device is probed at most every 10 s until then.
#include <cstdint>

namespace VelmoraFoundation {

class GuardManager {
public:
    static constexpr int64_t PROBE_INTERVAL_SECONDS = 10;

    static GuardManager& Instance();
    bool IsEligibleForAds();
    void ResetForTests();

private:
    bool _currentVPNActive = false;
    int64_t _lastCheckTimestamp = -1;  // Unix seconds; -1: never probed
};

}  // namespace VelmoraFoundation
