#pragma once
// The ad vocabulary: the default unit, format words, network names and error texts. The error
// texts use "{0}" for their argument, which fmt formats as written.
namespace VelmoraFoundation::AdConstants {

inline constexpr const char* DEFAULT_AD_UNIT_ID = "default";
inline constexpr const char* AD_FORMAT_APP_OPEN = "app_open";
inline constexpr const char* AD_FORMAT_BANNER = "banner";
inline constexpr const char* AD_FORMAT_INTERSTITIAL = "interstitial";
inline constexpr const char* AD_FORMAT_REWARDED = "rewarded";
inline constexpr const char* AD_FORMAT_MREC = "mrec";
inline constexpr const char* AD_FORMAT_NATIVE_OVERLAY = "native_overlay";
inline constexpr const char* NETWORK_ADMOB = "admob";
inline constexpr const char* NETWORK_MAX = "max";
inline constexpr const char* NETWORK_IRONSOURCE = "ironsource";
inline constexpr const char* NETWORK_TOPON = "topon";
inline constexpr const char* NETWORK_YANDEX = "yandex";
inline constexpr const char* NETWORK_TRANSSION = "transsion";
inline constexpr const char* NETWORK_ODEEO = "odeeo";
inline constexpr const char* ERROR_AD_UNIT_NOT_FOUND = "Ad unit not found: {0}";
inline constexpr const char* ERROR_AD_ID_NOT_CONFIGURED = "Ad ID not configured for network: {0}";
inline constexpr const char* ERROR_INVALID_AD_UNIT_CONFIG = "Invalid ad unit configuration";

}  // namespace VelmoraFoundation::AdConstants
