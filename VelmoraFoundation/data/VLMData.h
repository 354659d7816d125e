#pragma once
// The framework's stored facts about this install (preference store, "vlm_" keys; booleans as
// 0/1) and typed reads of its own remote-config keys.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "VelmoraFoundation/ads/AdFormat.h"
#include "VelmoraFoundation/data/UserType.h"

namespace VelmoraFoundation::VLMData {

// True for the run in which the first-open date was first recorded.
bool IsFirstOpen();
void SetIsFirstOpen(bool value);

// Unix seconds of the first open; nothing when never written. A stored value that is not an
// integer is kept under "vlm_first_open_date.rejected", logged, and read as absent.
std::optional<int64_t> FirstOpenDate();
void SetFirstOpenDate(int64_t unixSeconds);

UserType GetUserType();
void SetUserType(UserType type);
bool IsAttributionDetermined();
void SetAttributionDetermined(bool value);
bool IsVPNFlagged();
void SetVPNFlagged(bool value);
bool IsUserDeniedNotificationPermission();
void SetUserDeniedNotificationPermission(bool value);
bool PopupConsentShowed();
void SetPopupConsentShowed(bool value);

bool GetBool(const std::string& key);
void SetBool(const std::string& key, bool value);

// Remote-config reads (defaults until a fetch is activated).
std::string LatestVersion();
bool NativeAdsEnabled();
bool AdmobAoaEnabled();
bool YandexAoaEnabled();
bool AdmobEnabled();
int64_t CollapsibleBannerAutoRefreshInterval();
int64_t InterstitialDelayAtFirstOpenInSeconds();
int64_t InterstitialIntervalInSeconds();
int64_t NativeOverlayRefreshInterval();
// Whether "vlm_enabled_mediations" names the network; rebuilt after each successful fetch.
bool IsMediationEnabled(AdPlatform platform);
// The networks a "vlm_enabled_mediations" text names (a JSON array of AdPlatform names; other
// items are skipped); empty, with an error logged, when the text is not such an array.
std::set<AdPlatform> ParseEnabledMediations(const std::string& text);

// Forgets the in-memory state (tests).
void ResetForTests();

}  // namespace VelmoraFoundation::VLMData
