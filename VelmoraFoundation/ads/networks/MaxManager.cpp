/*
 * Starts the MAX SDK, tells waiting adapters when it is ready and passes paid impressions on to
 * analytics. Two flags lead from idle through initializing to initialized, and full-screen
 * adapters that came too early make their requests from OnSDKInitialized.
 */
#include "VelmoraFoundation/ads/networks/MaxManager.h"

#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "VelmoraFoundation/config/VelmoraAppSettings.h"
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"
#include "sdk/MaxStandIn.h"

namespace VelmoraFoundation {

MaxManager& MaxManager::Instance() {
    static MaxManager instance;
    return instance;
}

void MaxManager::Init() {
    if (_isInitialized || _isInitializing) return;
    _isInitializing = true;
    // Subscribed before InitializeSdk(), so the answer cannot be missed.
    sdk::max::MaxSdk::OnSdkInitializedEvent().Add([] {
        MaxManager& self = Instance();
        // Both flags change before the subscribers run, so one that checks IsInitialized() or
        // calls Init() again finds MAX started.
        self._isInitialized = true;
        self._isInitializing = false;
        self.OnSDKInitialized.Invoke();
    });
    const VelmoraAppSettings* settings = VelmoraAppSettingsLoader::AppSettings();
    const AndroidSettings* android = settings ? settings->CurrentPlatformSettings() : nullptr;
    sdk::max::MaxSdk::SetSdkKey(android ? android->max.sdkKey : "");
    sdk::max::MaxSdk::InitializeSdk();
}

const AdIdFormatMapper& MaxManager::Mapper() {
    // Built on the first lookup and kept until ResetForTests().
    if (!_adIdFormatMapper) _adIdFormatMapper.emplace(AdPlatform::Max);
    return *_adIdFormatMapper;
}

void MaxManager::LogAdPaidEvent(const sdk::max::AdInfo& adInfo) {
    BuiltinAnalytics::LogAdRevenueEvent(AdPlatform::Max, adInfo.NetworkName, adInfo.AdUnitIdentifier,
                                        Mapper().GetAdFormat(adInfo.AdUnitIdentifier), adInfo.Revenue, "USD",
                                        adInfo.Placement, adInfo.NetworkPlacement);
}

void MaxManager::ResetForTests() {
    _isInitialized = _isInitializing = false;
    _adIdFormatMapper.reset();
    OnSDKInitialized.Clear();
}

}  // namespace VelmoraFoundation
