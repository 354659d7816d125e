/*
 * Starts AdMob and turns its paid impressions into revenue events for the analytics. Init asks the
 * library to start; the answer is posted to the game thread, which sets the flags and then calls
 * the handlers waiting on OnSDKInitialized. A handler added after that call is not told of the
 * start, so look at IsInitialized first.
 */
#include "VelmoraFoundation/ads/networks/AdmobManager.h"

#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "sdk/AdmobStandIn.h"

namespace VelmoraFoundation {

AdmobManager& AdmobManager::Instance() {
    static AdmobManager instance;
    return instance;
}

void AdmobManager::Init() {
    if (_isInitialized || _isInitializing) return;
    _isInitializing = true;
    unsigned generation = _generation;
    sdk::admob::MobileAds::Initialize([generation] {
        VLMMainThreadDispatcher::Enqueue([generation] {
            AdmobManager& self = Instance();
            if (generation != self._generation) return;
            // Both flags are set before the handlers run, so a handler that asks IsInitialized
            // already gets true.
            self._isInitialized = true;
            self._isInitializing = false;
            self.OnSDKInitialized.Invoke();
        });
    });
}

const AdIdFormatMapper& AdmobManager::Mapper() {
    // Built on the first paid impression, then kept.
    if (!_adIdFormatMapper) _adIdFormatMapper.emplace(AdPlatform::Admob);
    return *_adIdFormatMapper;
}

void AdmobManager::LogAdImpression(const sdk::admob::AdValue& adValue, const std::string& adUnitId,
                                   const std::string& placement, const std::string& adSource, const std::string& adSourceId) {
    // Micros become whole units: 2,500,000 is logged as 2.5 in the currency AdMob names.
    BuiltinAnalytics::LogAdRevenueEvent(AdPlatform::Admob, adSource, adUnitId, Mapper().GetAdFormat(adUnitId),
                                        double(adValue.Value) / 1'000'000.0, adValue.CurrencyCode, placement, adSourceId);
}

void AdmobManager::ResetForTests() {
    _isInitialized = _isInitializing = false;
    _adIdFormatMapper.reset();
    ++_generation;
    // Handlers of an earlier test's adapters must not hear a later start-up.
    OnSDKInitialized.Clear();
}

}  // namespace VelmoraFoundation
