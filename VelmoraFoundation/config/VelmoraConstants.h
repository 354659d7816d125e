/*
 * Compile-time strings shared by the settings loader, the preference accessors and the Firebase
 * code, so that a writer and a reader of one key cannot drift apart. The preference keys name
 * values already stored on devices: changing such a string makes the stored value read as absent.
 * The remote-config keys serve both as lookup names and as keys of the default table in
 * FirebaseManager.
 */
#pragma once
// The framework's names: resource names, preference keys, remote-config keys and analytics
// parameter names. Every value is used exactly as written.
namespace VelmoraFoundation::VelmoraConstants {

// The run-time loader does not use this path; it derives its folder from the engine's resource
// root.
inline constexpr const char* VELMORA_RESOURCES_PATH = "Assets/VelmoraFoundation/Resources";
// The loader appends ".json" to get the file name.
inline constexpr const char* VELMORA_APP_SETTINGS_NAME = "VelmoraAppSettings";
inline constexpr const char* AD_NETWORK_NAME_NONE = "none";
inline constexpr const char* VALUE_NA = "n/a";
inline constexpr const char* AD_NETWORK_NAME_ADMOB = "admob";
inline constexpr const char* AD_NETWORK_NAME_ODEEO = "odeeo";
inline constexpr const char* CURRENCY_USD = "USD";

// Preference keys.
inline constexpr const char* PREF_VLM_ELIGIBLE_TO_SHOW_ADS = "vlm_eligible_to_show_ads";
// Once this holds 1, the consent chain passes over its GoogleConsent step in later runs.
inline constexpr const char* PREF_VLM_CONSENT_POPUP_SHOWED = "vlm_consent_popup_showed";
// Set when a permission request ends in anything but a grant; messaging setup then stops asking.
inline constexpr const char* PREF_VLM_IS_USER_DENIED_NOTIFICATION_PERMISSION = "vlm_is_user_denied_notification_permission";
inline constexpr const char* PREF_VLM_IS_VPN_FLAGGED = "vlm_is_vpn_flagged";
// Holds decimal text, not an integer preference. Text that does not parse moves to this key plus
// ".rejected".
inline constexpr const char* PREF_VLM_FIRST_OPEN_DATE = "vlm_first_open_date";
// Holds the number of a UserType value, so 1 is Paid.
inline constexpr const char* PREF_VLM_USER_TYPE = "vlm_user_type";
inline constexpr const char* PREF_VLM_ATTRIBUTION_DETERMINED = "vlm_attribution_determined";
inline constexpr const char* PREF_VLM_APPMETRICA_FIRST_LAUNCH = "vlm_appmetrica_first_launch";
// A preference key like those above, though its constant lacks the PREF_ prefix.
inline constexpr const char* LAST_SUCCESS_LOAD_DYNAMIC_ID = "vlm_last_success_load_dynamic_id";

// Remote-config keys.
inline constexpr const char* RC_COLLAPSIBLE_BANNER_AUTO_REFRESH_INTERVAL = "collapsible_banner_auto_refresh_interval";
// Defaults to the running app's own version.
inline constexpr const char* RC_VLM_LATEST_VERSION = "vlm_latest_version";
inline constexpr const char* RC_VLM_NATIVE_ADS_ENABLED = "vlm_native_ads_enabled";
inline constexpr const char* RC_VLM_ADMOB_AOA_ENABLED = "vlm_admob_aoa_enabled";
// Defaults to false, while the admob key above it defaults to true.
inline constexpr const char* RC_VLM_YANDEX_AOA_ENABLED = "vlm_yandex_aoa_enabled";
inline constexpr const char* RC_VLM_ADMOB_BACKUP_ENABLED = "vlm_admob_backup_enabled";
// In seconds; the default is 60.
inline constexpr const char* RC_VLM_INTERSTITIAL_DELAY_AT_FIRST_OPEN_IN_SECONDS = "vlm_interstitial_delay_at_first_open_in_seconds";
// In seconds; the default is 15.
inline constexpr const char* RC_VLM_INTERSTITIAL_INTERVAL_IN_SECONDS = "vlm_interstitial_interval_in_seconds";
inline constexpr const char* RC_VLM_NATIVE_OVERLAY_REFRESH_INTERVAL = "vlm_native_overlay_refresh_interval";
inline constexpr const char* RC_ADMOB_ENABLED = "admob_enabled";
// Both campaign lists default to the text "[]", an empty JSON array.
inline constexpr const char* RC_VLM_IAP_CAMPAIGN_LIST = "vlm_iap_campaign_list";
inline constexpr const char* RC_VLM_IAA_CAMPAIGN_LIST = "vlm_iaa_campaign_list";
// A JSON array of network names held as text, for example ["Admob","Max"].
inline constexpr const char* RC_VLM_ENABLED_MEDIATIONS = "vlm_enabled_mediations";

// Analytics parameter names.
inline constexpr const char* PARAM_AD_PLATFORM = "ad_platform";
inline constexpr const char* PARAM_AD_SOURCE = "ad_source";
inline constexpr const char* PARAM_AD_SOURCE_ID = "ad_source_id";
inline constexpr const char* PARAM_AD_UNIT_ID = "ad_unit_id";
inline constexpr const char* PARAM_AD_UNIT_NAME = "ad_unit_name";
inline constexpr const char* PARAM_AD_FORMAT = "ad_format";
inline constexpr const char* PARAM_PLACEMENT = "placement";
inline constexpr const char* PARAM_VALUE = "value";
inline constexpr const char* PARAM_CURRENCY = "currency";
inline constexpr const char* PARAM_NETWORK = "network";
inline constexpr const char* PARAM_SUCCESS = "success";
inline constexpr const char* PARAM_TIME_SINCE_STARTUP = "time_since_startup";
inline constexpr const char* PARAM_FAILED_REASON = "failed_reason";
inline constexpr const char* PARAM_LOADING_TIME = "loading_time";
inline constexpr const char* PARAM_HAS_ADS = "has_ads";
inline constexpr const char* PARAM_HAS_INTERNET = "has_internet";
inline constexpr const char* PARAM_CAMPAIGN = "campaign";
inline constexpr const char* PARAM_ADGROUP = "adgroup";
inline constexpr const char* PARAM_CREATIVE = "creative";
inline constexpr const char* PARAM_TRACKER_NAME = "tracker_name";
inline constexpr const char* PARAM_CLICK_LABEL = "click_label";
inline constexpr const char* PARAM_USER_TYPE = "user_type";
inline constexpr const char* PARAM_GRANTED = "granted";
// An event name, unlike the parameter names above it.
inline constexpr const char* EVENT_AD_IMPRESSION = "ad_impression";

}  // namespace VelmoraFoundation::VelmoraConstants
