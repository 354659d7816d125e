/*
 * Gives the rest of the framework typed access to its small pieces of state, which come from three
 * places. Flags, the user type and the first-open time are read from and written to PlayerPrefs on
 * each call, while the remote settings are asked of FirebaseManager. The first-open flag and the
 * parsed set of enabled ad networks live only in memory. That set is built at the first network
 * query, which also subscribes to fetch results so that a successful fetch replaces it.
 */
#include "VelmoraFoundation/data/VLMData.h"

#include <charconv>
#include <set>

#include <nlohmann/json.hpp>

#include "VelmoraFoundation/common/VDebug.h"
#include "VelmoraFoundation/config/VelmoraConstants.h"
#include "VelmoraFoundation/firebase/FirebaseManager.h"
#include "engine/prefs/PlayerPrefs.h"

namespace VelmoraFoundation::VLMData {
namespace K = VelmoraConstants;
namespace {
// Not persisted: it is false at each process start until SetIsFirstOpen is called.
bool g_isFirstOpen = false;
// No value means not parsed yet, which differs from an empty set: that one was parsed and enables
// no network.
std::optional<std::set<AdPlatform>> g_enabledMediationsCache;
bool g_isSubscribedToRemoteConfig = false;

}  // namespace

// Empty text gives an empty set without an error, while text that is not a JSON array gives the
// same result with one. Inside an array, items that are not strings or not known network names are
// skipped silently, and duplicates collapse: ["Admob", 5, "Admob"] yields Admob alone.
std::set<AdPlatform> ParseEnabledMediations(const std::string& text) {
    std::set<AdPlatform> enabled;
    if (text.empty()) return enabled;
    // The text itself must be the array: wrapped into an object first, a text such as
    // `[], "items": ["Admob"]` would read as a second key and name what it does not list.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // Parsing runs with exceptions turned off, so malformed text arrives here as a discarded value
    // instead of a throw.
    if (doc.is_discarded() || !doc.is_array()) {
        VDebug::LogError("Failed to parse enabled mediations: not a JSON array of names: " + text);
        return enabled;
    }
    for (const auto& item : doc)
        if (item.is_string())
            if (auto platform = ParseAdPlatform(item.get<std::string>())) enabled.insert(*platform);
    return enabled;
}

bool IsFirstOpen() { return g_isFirstOpen; }
void SetIsFirstOpen(bool value) { g_isFirstOpen = value; }

std::optional<int64_t> FirstOpenDate() {
    std::string stored = engine::PlayerPrefs::GetString(K::PREF_VLM_FIRST_OPEN_DATE, "");
    if (stored.empty()) return std::nullopt;
    int64_t seconds = 0;
    auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), seconds);
    // Both checks are needed: the error code catches text without leading digits and numbers too
    // large for 64 bits, while the end pointer catches trailing characters. For "1700s" the parse
    // succeeds with 1700 but stops at the "s", so the value is rejected.
    if (ec == std::errc() && end == stored.data() + stored.size()) return seconds;
    // Keep what was there for a look later, and start over as if never written.
    std::string rejectedKey = std::string(K::PREF_VLM_FIRST_OPEN_DATE) + ".rejected";
    // The copy is written before the original is deleted. With the key gone, the next call returns
    // at the empty check, so one bad value is reported once; a later bad value overwrites this
    // copy.
    engine::PlayerPrefs::SetString(rejectedKey, stored);
    engine::PlayerPrefs::DeleteKey(K::PREF_VLM_FIRST_OPEN_DATE);
    VDebug::LogError(fmt::format("stored \"{}\" is not a Unix time in seconds; kept under \"{}\" and read as absent",
                                 K::PREF_VLM_FIRST_OPEN_DATE, rejectedKey));
    return std::nullopt;
}

void SetFirstOpenDate(int64_t unixSeconds) {
    engine::PlayerPrefs::SetString(K::PREF_VLM_FIRST_OPEN_DATE, std::to_string(unixSeconds));
}

// Only a stored 1 reads as true; an absent key or any other number is false.
bool GetBool(const std::string& key) { return engine::PlayerPrefs::GetInt(key, 0) == 1; }
void SetBool(const std::string& key, bool value) { engine::PlayerPrefs::SetInt(key, value ? 1 : 0); }

// The enum's numbers are the saved form, so renumbering UserType would change the meaning of
// values already on devices. An absent key reads as 0, Organic.
UserType GetUserType() { return UserType(engine::PlayerPrefs::GetInt(K::PREF_VLM_USER_TYPE, 0)); }
void SetUserType(UserType type) { engine::PlayerPrefs::SetInt(K::PREF_VLM_USER_TYPE, int(type)); }
bool IsAttributionDetermined() { return GetBool(K::PREF_VLM_ATTRIBUTION_DETERMINED); }
void SetAttributionDetermined(bool value) { SetBool(K::PREF_VLM_ATTRIBUTION_DETERMINED, value); }
bool IsVPNFlagged() { return GetBool(K::PREF_VLM_IS_VPN_FLAGGED); }
void SetVPNFlagged(bool value) { SetBool(K::PREF_VLM_IS_VPN_FLAGGED, value); }
bool IsUserDeniedNotificationPermission() { return GetBool(K::PREF_VLM_IS_USER_DENIED_NOTIFICATION_PERMISSION); }
void SetUserDeniedNotificationPermission(bool value) { SetBool(K::PREF_VLM_IS_USER_DENIED_NOTIFICATION_PERMISSION, value); }
bool PopupConsentShowed() { return GetBool(K::PREF_VLM_CONSENT_POPUP_SHOWED); }
void SetPopupConsentShowed(bool value) { SetBool(K::PREF_VLM_CONSENT_POPUP_SHOWED, value); }

std::string LatestVersion() { return FirebaseManager::Instance().GetRCStringValue(K::RC_VLM_LATEST_VERSION); }
bool NativeAdsEnabled() { return FirebaseManager::Instance().GetRCBoolValue(K::RC_VLM_NATIVE_ADS_ENABLED); }
bool AdmobAoaEnabled() { return FirebaseManager::Instance().GetRCBoolValue(K::RC_VLM_ADMOB_AOA_ENABLED); }
bool YandexAoaEnabled() { return FirebaseManager::Instance().GetRCBoolValue(K::RC_VLM_YANDEX_AOA_ENABLED); }
bool AdmobEnabled() { return FirebaseManager::Instance().GetRCBoolValue(K::RC_ADMOB_ENABLED); }
int64_t CollapsibleBannerAutoRefreshInterval() {
    return FirebaseManager::Instance().GetRCLongValue(K::RC_COLLAPSIBLE_BANNER_AUTO_REFRESH_INTERVAL);
}
int64_t InterstitialDelayAtFirstOpenInSeconds() {
    return FirebaseManager::Instance().GetRCLongValue(K::RC_VLM_INTERSTITIAL_DELAY_AT_FIRST_OPEN_IN_SECONDS);
}
int64_t InterstitialIntervalInSeconds() {
    return FirebaseManager::Instance().GetRCLongValue(K::RC_VLM_INTERSTITIAL_INTERVAL_IN_SECONDS);
}
int64_t NativeOverlayRefreshInterval() {
    return FirebaseManager::Instance().GetRCLongValue(K::RC_VLM_NATIVE_OVERLAY_REFRESH_INTERVAL);
}

bool IsMediationEnabled(AdPlatform platform) {
    // The first query parses whatever value FirebaseManager gives at that moment, even if no fetch
    // has completed; the handler below corrects the set later.
    if (!g_enabledMediationsCache)
        g_enabledMediationsCache = ParseEnabledMediations(FirebaseManager::Instance().GetRCStringValue(K::RC_VLM_ENABLED_MEDIATIONS));
    if (!g_isSubscribedToRemoteConfig) {
        g_isSubscribedToRemoteConfig = true;
        // A failed fetch leaves the current set in place. The handler captures nothing and touches
        // only file-wide state, so it depends on no caller's lifetime.
        FirebaseManager::Instance().OnRemoteConfigFetchCompleted.Add([](bool success) {
            if (success)
                g_enabledMediationsCache =
                    ParseEnabledMediations(FirebaseManager::Instance().GetRCStringValue(K::RC_VLM_ENABLED_MEDIATIONS));
        });
    }
    return g_enabledMediationsCache->count(platform) > 0;
}

void ResetForTests() {
    // Only the in-memory state is reset; values saved in PlayerPrefs stay.
    g_isFirstOpen = false;
    g_enabledMediationsCache.reset();
    g_isSubscribedToRemoteConfig = false;
}

}  // namespace VelmoraFoundation::VLMData
