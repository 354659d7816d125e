#pragma once
// The framework's own event catalogue. Every method builds its parameters in the listed order
// and sends them through the router. Platforms and formats are their enumeration names here
// ("Admob", "NativeOverlay"); booleans are "True"/"False"; times are single-precision seconds.
#include <string>
#include <string_view>

#include "VelmoraFoundation/ads/AdFormat.h"
#include "VelmoraFoundation/analytics/AdEventData.h"
#include "VelmoraFoundation/analytics/AnalyticsTypes.h"
#include "VelmoraFoundation/data/UserType.h"

namespace VelmoraFoundation::BuiltinAnalytics {

// To every provider: "has_ads", "ad_source", "placement", "has_internet", then the extras
// (overwriting keys already present).
void LogWillShowInterstitialAds(bool hasAds, std::string_view adSource, std::string_view placement,
                                const AnalyticsParameters& extras = {});
void LogWillShowRewardedAds(bool hasAds, std::string_view adSource, std::string_view placement,
                            const AnalyticsParameters& extras = {});
void LogWillShowAoa(bool hasAds, std::string_view adSource, std::string_view placement, const AnalyticsParameters& extras = {});
void LogInterShowSuccess(AdPlatform platform, std::string_view placement);
void LogRewardedShowSuccess(AdPlatform platform, std::string_view placement);
void LogAoaShowSuccess(AdPlatform platform, std::string_view placement);
void LogBannerShowSuccess(AdPlatform platform, std::string_view adSource, std::string_view placement);
void LogCollapsibleBannerShowSuccess(AdPlatform platform, std::string_view placement);
void LogMrecShowSuccess(AdPlatform platform, std::string_view placement);
void LogNativeOverlayShowSuccess(AdPlatform platform, std::string_view placement);
void LogNativeShowSuccess(const AnalyticsParameters& parameters);
void LogImmersiveShowSuccess(std::string_view placement, std::string_view platform);
void LogAttCompleted(bool granted);

// To Firebase only.
void LogAdShow(const AdEventData& data);
void LogAdClick(const AdEventData& data);
void LogAdLoadStart(AdPlatform platform, std::string_view adUnitId, AdFormat format);
void LogAdLoaded(AdPlatform platform, std::string_view adUnitId, AdFormat format, std::string_view adSource,
                 std::string_view adSourceId, float loadingTime);
void LogAudioAdShow(std::string_view format);
void LogFirebaseInitialized(float timeSinceStartup);
// "failed_reason" only when not empty.
void LogRemoteConfigFetchCompleted(bool success, float timeSinceStartup, std::string_view failedReason);
// Each attribution text only when not empty; "user_type" always.
void LogMmpAttribution(std::string_view network, std::string_view campaign, std::string_view adgroup,
                       std::string_view creative, std::string_view trackerName, std::string_view clickLabel,
                       UserType userType);
void FlagVpnUser();

// To the providers that take revenue.
void LogAdRevenueEvent(AdPlatform platform, std::string_view adSource, std::string_view adUnitName, AdFormat format,
                       double value, std::string_view currency, std::string_view placement, std::string_view adSourceId);

}  // namespace VelmoraFoundation::BuiltinAnalytics
