/*
 * Builds the framework's named events and hands them to the AnalyticsManager singleton, keeping no
 * state between calls. Events leave through ToAll or ToFirebase, which decide the audience; ad
 * revenue and the VPN flag call the manager directly. WillShow, ShowSuccess and AdEventParameters
 * hold the parameter lists that related events share, so a key changed there changes in every
 * event built from them.
 */
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"

#include "VelmoraFoundation/analytics/AdRevenueData.h"
#include "VelmoraFoundation/analytics/AnalyticsManager.h"
#include "VelmoraFoundation/config/VelmoraConstants.h"
#include "VelmoraFoundation/util/PlatformUtil.h"

namespace VelmoraFoundation::BuiltinAnalytics {
namespace K = VelmoraConstants;
namespace {
// A string_view does not convert implicitly to std::string, so text needs this explicit copy
// before it can enter a parameter list.
std::string Text(std::string_view s) { return std::string(s); }
// Booleans are turned into text here, so they are stored as strings and reach providers already
// spelled this way.
const char* Bool(bool b) { return b ? "True" : "False"; }

void ToAll(std::string_view name, const AnalyticsParameters& p) { AnalyticsManager::Instance().LogEvent(name, p); }
void ToFirebase(std::string_view name, const AnalyticsParameters& p) {
    AnalyticsManager::Instance().LogEventToProviders(name, p, ProviderFlags::Firebase);
}

void WillShow(std::string_view event, bool hasAds, std::string_view adSource, std::string_view placement,
              const AnalyticsParameters& extras) {
    AnalyticsParameters p{{K::PARAM_HAS_ADS, Bool(hasAds)},
                          {K::PARAM_AD_SOURCE, Text(adSource)},
                          {K::PARAM_PLACEMENT, Text(placement)},
                          {K::PARAM_HAS_INTERNET, Bool(PlatformUtil::IsInternetReachable())}};
    // Extras go in last so that the caller wins. Set keeps the position of a key already present:
    // an extra for the placement key replaces the third value in place, while a new key is
    // appended after the connectivity entry.
    for (const auto& [key, value] : extras) p.Set(key, value);
    ToAll(event, p);
}

void ShowSuccess(std::string_view event, AdPlatform platform, std::string_view placement) {
    ToAll(event, {{K::PARAM_AD_PLATFORM, ToName(platform)}, {K::PARAM_PLACEMENT, Text(placement)}});
}

AnalyticsParameters AdEventParameters(const AdEventData& d) {
    return {{K::PARAM_AD_PLATFORM, ToName(d.adPlatform)}, {K::PARAM_AD_SOURCE, d.adSource},
            {K::PARAM_AD_SOURCE_ID, d.adSourceId},        {K::PARAM_AD_UNIT_ID, d.adUnitId},
            {K::PARAM_AD_FORMAT, ToName(d.adFormat)},     {K::PARAM_PLACEMENT, d.placement}};
}
}  // namespace

void LogWillShowInterstitialAds(bool hasAds, std::string_view adSource, std::string_view placement,
                                const AnalyticsParameters& extras) {
    WillShow("will_show_interstitial", hasAds, adSource, placement, extras);
}
void LogWillShowRewardedAds(bool hasAds, std::string_view adSource, std::string_view placement,
                            const AnalyticsParameters& extras) {
    WillShow("will_show_rewarded", hasAds, adSource, placement, extras);
}
void LogWillShowAoa(bool hasAds, std::string_view adSource, std::string_view placement, const AnalyticsParameters& extras) {
    WillShow("will_show_aoa", hasAds, adSource, placement, extras);
}
// Success events use their own short names ("inter", "collap_banner"), which do not match the
// "will_show_" names, so neither can be derived from the other.
void LogInterShowSuccess(AdPlatform platform, std::string_view placement) { ShowSuccess("inter_show_success", platform, placement); }
void LogRewardedShowSuccess(AdPlatform platform, std::string_view placement) {
    ShowSuccess("rewarded_show_success", platform, placement);
}
void LogAoaShowSuccess(AdPlatform platform, std::string_view placement) { ShowSuccess("aoa_show_success", platform, placement); }
// Carries the ad source between platform and placement, which ShowSuccess has no room for, so the
// list is built here.
void LogBannerShowSuccess(AdPlatform platform, std::string_view adSource, std::string_view placement) {
    ToAll("banner_show_success", {{K::PARAM_AD_PLATFORM, ToName(platform)},
                                  {K::PARAM_AD_SOURCE, Text(adSource)},
                                  {K::PARAM_PLACEMENT, Text(placement)}});
}
void LogCollapsibleBannerShowSuccess(AdPlatform platform, std::string_view placement) {
    ShowSuccess("collap_banner_show_success", platform, placement);
}
void LogMrecShowSuccess(AdPlatform platform, std::string_view placement) { ShowSuccess("mrec_show_success", platform, placement); }
void LogNativeOverlayShowSuccess(AdPlatform platform, std::string_view placement) {
    ShowSuccess("native_overlay_show_success", platform, placement);
}
// The caller's list is sent as it is; no platform or placement is added.
void LogNativeShowSuccess(const AnalyticsParameters& parameters) { ToAll("native_show_success", parameters); }
// Placement comes first here and platform second, the reverse of the other success methods. Both
// are plain text, so swapped arguments would still compile.
void LogImmersiveShowSuccess(std::string_view placement, std::string_view platform) {
    ToAll("immersive_show_success", {{K::PARAM_AD_PLATFORM, Text(platform)}, {K::PARAM_PLACEMENT, Text(placement)}});
}
void LogAttCompleted(bool granted) { ToAll("vlm_att_completed", {{K::PARAM_GRANTED, Bool(granted)}}); }

void LogAdShow(const AdEventData& data) { ToFirebase("vlm_ad_show", AdEventParameters(data)); }
void LogAdClick(const AdEventData& data) { ToFirebase("vlm_ad_click", AdEventParameters(data)); }
// The event is named as a request, not a load start. Its three keys also open the list of
// LogAdLoaded, so the two events can be matched on platform, unit and format.
void LogAdLoadStart(AdPlatform platform, std::string_view adUnitId, AdFormat format) {
    ToFirebase("vlm_ad_request", {{K::PARAM_AD_PLATFORM, ToName(platform)},
                                  {K::PARAM_AD_UNIT_ID, Text(adUnitId)},
                                  {K::PARAM_AD_FORMAT, ToName(format)}});
}
void LogAdLoaded(AdPlatform platform, std::string_view adUnitId, AdFormat format, std::string_view adSource,
                 std::string_view adSourceId, float loadingTime) {
    ToFirebase("vlm_ad_loaded", {{K::PARAM_AD_PLATFORM, ToName(platform)},
                                 {K::PARAM_AD_UNIT_ID, Text(adUnitId)},
                                 {K::PARAM_AD_FORMAT, ToName(format)},
                                 {K::PARAM_AD_SOURCE, Text(adSource)},
                                 {K::PARAM_AD_SOURCE_ID, Text(adSourceId)},
                                 {K::PARAM_LOADING_TIME, loadingTime}});
}
void LogAudioAdShow(std::string_view format) { ToFirebase("audio_ad_show", {{K::PARAM_AD_FORMAT, Text(format)}}); }
void LogFirebaseInitialized(float timeSinceStartup) {
    ToFirebase("firebase_initialized", {{K::PARAM_TIME_SINCE_STARTUP, timeSinceStartup}});
}
void LogRemoteConfigFetchCompleted(bool success, float timeSinceStartup, std::string_view failedReason) {
    AnalyticsParameters p{{K::PARAM_SUCCESS, Bool(success)}, {K::PARAM_TIME_SINCE_STARTUP, timeSinceStartup}};
    // Depends on the text alone, not on the success flag: a successful fetch given a reason would
    // still report it.
    if (!failedReason.empty()) p.Set(K::PARAM_FAILED_REASON, Text(failedReason));
    ToFirebase("remote_config_fetch_completed", p);
}
void LogMmpAttribution(std::string_view network, std::string_view campaign, std::string_view adgroup,
                       std::string_view creative, std::string_view trackerName, std::string_view clickLabel,
                       UserType userType) {
    AnalyticsParameters p;
    // Writing std::pair out in the first entry fixes the element type, which the bare braces after
    // it then convert to. Empty texts are skipped here, whereas WillShow sends an empty ad source.
    // With only network and adgroup filled in, the event carries those two and then the user type.
    for (auto [key, value] : {std::pair{K::PARAM_NETWORK, network}, {K::PARAM_CAMPAIGN, campaign}, {K::PARAM_ADGROUP, adgroup},
                              {K::PARAM_CREATIVE, creative}, {K::PARAM_TRACKER_NAME, trackerName},
                              {K::PARAM_CLICK_LABEL, clickLabel}})
        if (!value.empty()) p.Set(key, Text(value));
    p.Set(K::PARAM_USER_TYPE, ToName(userType));
    ToFirebase("mmp_attributed", p);
}
// The literal selects the const char* overload, so the value stays the text "True"; passing a bool
// would end as "true" in the Firebase provider.
void FlagVpnUser() { AnalyticsManager::Instance().SetUserPropertyToProviders("is_vpn_user", "True", ProviderFlags::Firebase); }

void LogAdRevenueEvent(AdPlatform platform, std::string_view adSource, std::string_view adUnitName, AdFormat format,
                       double value, std::string_view currency, std::string_view placement, std::string_view adSourceId) {
    // Revenue goes in as one object instead of a parameter list, since each provider reports it
    // differently: Firebase turns it into an ad impression event, the attribution provider passes
    // it to MMPManager whole. The temporary lives until the call returns.
    AnalyticsManager::Instance().LogAdRevenue(AdRevenueData(platform, Text(adSource), Text(adUnitName), format, value,
                                                            Text(currency), Text(placement), Text(adSourceId)));
}

}  // namespace VelmoraFoundation::BuiltinAnalytics
