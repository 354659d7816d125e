#pragma once
// A hub for revenue subscribers: interstitial and rewarded revenue (event name, revenue), user
// property (name, value) and banner revenue. Nothing in this game subscribes or calls it.
#include <functional>
#include <span>
#include <string_view>

#include "VelmoraFoundation/firebase/FirebaseEvent.h"
#include "engine/core/Event.h"

namespace VelmoraFoundation::FirebaseAdsRevenueLogger {

inline constexpr const char* INTERSTITIAL_ADS_PAID = "interstitial_ads_paid";
inline constexpr const char* REWARDED_ADS_PAID = "rewarded_ads_paid";
inline constexpr const char* AD_IMPRESSION = "ad_impression";

engine::Event<std::string_view, float>& OnInterstitialRevenue();
engine::Event<std::string_view, float>& OnRewardedRevenue();
engine::Event<std::string_view, float>& OnUserProperty();
engine::Event<float>& OnBannerRevenue();

void InvokeLogInterstitialRevenue(float revenue);
void InvokeLogRewardedRevenue(float revenue);
void LogUserProperty(std::string_view name, float value);
// Sends a ready parameter list as "ad_impression".
void LogAdsRevenueEvent(std::vector<FirebaseParameter> parameters);

}  // namespace VelmoraFoundation::FirebaseAdsRevenueLogger
