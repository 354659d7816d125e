/*
 * Holds the parts of the full-screen managers that need no template: the settings lookup, the
 * start of routines on the dispatcher and the timed call that delayed loads are built from.
 */
#include "VelmoraFoundation/ads/FullscreenAdSupport.h"

#include "VelmoraFoundation/common/VDebug.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "VelmoraFoundation/config/VelmoraAppSettings.h"
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"

namespace VelmoraFoundation::FullscreenAdSupport {

UnitLookup FindUnit(AdFormatUnitsConfig PlatformSettings::*units, const std::string& adUnitId) {
    const VelmoraAppSettings* settings = VelmoraAppSettingsLoader::AppSettings();
    const AndroidSettings* android = settings ? settings->CurrentPlatformSettings() : nullptr;
    // Missing settings leave `unknown` false, so the caller can tell them from a bad id and try
    // again later.
    if (!android) return {};
    try {
        return {&(android->*units).GetAdUnit(adUnitId), false};
    } catch (const std::exception& e) {
        VDebug::LogError(e.what());
        return {nullptr, true};
    }
}

void StartOnDispatcher(engine::Routine routine, const char* what) {
    VLMMainThreadDispatcher* dispatcher = VLMMainThreadDispatcher::Instance();
    if (!dispatcher) {
        VDebug::LogError(std::string(what) + " needs the dispatcher, and none is live; it is dropped");
        return;
    }
    dispatcher->StartCoroutine(std::move(routine));
}

// Both parameters are taken by value and so live in the coroutine's frame during the wait; a
// reference could dangle by the time the action runs.
engine::Routine CallAfter(float seconds, std::function<void()> action) {
    co_await engine::RealSeconds{seconds};
    action();
}

}  // namespace VelmoraFoundation::FullscreenAdSupport
