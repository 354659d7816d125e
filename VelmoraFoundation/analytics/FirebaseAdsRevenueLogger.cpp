/*
 * Gives subscribers shared revenue and property events, and separately sends ready parameter lists
 * straight to FirebaseManager, bypassing AnalyticsManager. The Invoke functions and
 * LogUserProperty only notify subscribers; they send nothing to Firebase themselves.
 */
#include "VelmoraFoundation/analytics/FirebaseAdsRevenueLogger.h"

#include "VelmoraFoundation/firebase/FirebaseManager.h"

namespace VelmoraFoundation::FirebaseAdsRevenueLogger {

engine::Event<std::string_view, float>& OnInterstitialRevenue() {
    // Constructed on first call, so code that subscribes during static initialization still finds
    // a live event.
    static engine::Event<std::string_view, float> e;
    return e;
}
engine::Event<std::string_view, float>& OnRewardedRevenue() {
    static engine::Event<std::string_view, float> e;
    return e;
}
engine::Event<std::string_view, float>& OnUserProperty() {
    static engine::Event<std::string_view, float> e;
    return e;
}
engine::Event<float>& OnBannerRevenue() {
    static engine::Event<float> e;
    return e;
}

void InvokeLogInterstitialRevenue(float revenue) { OnInterstitialRevenue().Invoke(INTERSTITIAL_ADS_PAID, revenue); }
void InvokeLogRewardedRevenue(float revenue) { OnRewardedRevenue().Invoke(REWARDED_ADS_PAID, revenue); }
void LogUserProperty(std::string_view name, float value) { OnUserProperty().Invoke(name, value); }
void LogAdsRevenueEvent(std::vector<FirebaseParameter> parameters) {
    FirebaseManager::Instance().LogFirebaseEvent(AD_IMPRESSION, std::move(parameters));
}

}  // namespace VelmoraFoundation::FirebaseAdsRevenueLogger
