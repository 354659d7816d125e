/*
 * Passes vibration and URL requests on to the platform given to SetPlatform, and without one only
 * logs them, OpenURL then returning false.
 */
#include "engine/platform/Device.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

void Device::Vibrate(int milliseconds) {
    if (_platform) {
        _platform->Vibrate(milliseconds);
    } else {
        Log::Info("vibrate {} ms (no device)", milliseconds);
    }
}

bool Device::OpenURL(const std::string& url) {
    if (_platform) return _platform->OpenURL(url);
    Log::Info("open URL {} (no device)", url);
    return false;
}

}  // namespace engine
