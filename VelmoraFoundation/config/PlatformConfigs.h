#pragma once
// The per-network records of the settings asset. Only max.sdkKey and the Adjust record are read
// at run time; the others are carried so that the asset holds the whole deployment.
#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraFoundation/config/AdUnitConfig.h"
#include "VelmoraFoundation/config/StringIdDictionary.h"

namespace VelmoraFoundation {

struct AdmobPlatformConfig {
    std::string appId;
    void Serialize(engine::Archive& a) { a.Field("appId", appId); }
};
struct MaxPlatformConfig {
    std::string sdkKey;
    void Serialize(engine::Archive& a) { a.Field("sdkKey", sdkKey); }
};
struct IronSourcePlatformConfig {
    std::string appKey;
    void Serialize(engine::Archive& a) { a.Field("appKey", appKey); }
};
struct TopOnPlatformConfig {
    std::string appId;
    void Serialize(engine::Archive& a) { a.Field("appId", appId); }
};
struct YandexPlatformConfig {
    void Serialize(engine::Archive&) {}
};
struct OdeeoPlatformConfig {
    std::string appKey, appId;
    void Serialize(engine::Archive& a) {
        a.Field("appKey", appKey);
        a.Field("appId", appId);
    }
};
struct HuaweiPlatformConfig {
    std::string appId;
    void Serialize(engine::Archive& a) { a.Field("appId", appId); }
};
struct HyperBidPlatformConfig {
    std::string appId, appKey;
    void Serialize(engine::Archive& a) {
        a.Field("appId", appId);
        a.Field("appKey", appKey);
    }
};
// The Adjust app token and the framework's event key → Adjust event token table.
struct AdjustPlatformConfig {
    std::string appToken;
    StringIdDictionary eventTokens;
    void Serialize(engine::Archive& a) {
        a.Field("appToken", appToken);
        a.Field("eventTokens", eventTokens);
    }
};
struct AppsFlyerPlatformConfig {
    std::string devKey;
    void Serialize(engine::Archive& a) { a.Field("devKey", devKey); }
};
struct AppMetricaPlatformConfig {
    std::string apiKey;
    void Serialize(engine::Archive& a) { a.Field("apiKey", apiKey); }
};

// Per-platform pairs with no run-time reader; PlatformConfig() is the Android record.
template <class T>
struct PlatformPair {
    T android, ios;
    const T& PlatformConfig() const { return android; }
    void Serialize(engine::Archive& a) {
        a.Field("android", android);
        a.Field("ios", ios);
    }
};
using AdmobConfig = PlatformPair<AdmobPlatformConfig>;
using AdjustConfig = PlatformPair<AdjustPlatformConfig>;
using IronSourceConfig = PlatformPair<IronSourcePlatformConfig>;
using OdeeoConfig = PlatformPair<OdeeoPlatformConfig>;
struct MaxConfig : PlatformPair<MaxPlatformConfig> {
    std::string sdkKey;
    const std::string& SdkKey() const { return sdkKey; }
};
struct TopOnConfig : PlatformPair<TopOnPlatformConfig> {
    std::string appKey;
};
struct YandexConfig {
    YandexPlatformConfig adnroid, ios;  // spelled so in the asset format
    const YandexPlatformConfig& PlatformConfig() const { return adnroid; }
};
struct MediationPriority {
    AdPlatform adPlatform = AdPlatform::IronSource;
    PriorityConfig priorityConfig;
};
struct AdFormatMediationConfig {
    std::vector<MediationPriority> android, ios;
};
struct DynamicIdsConfig {
    std::string admobAoa, admobBanner, admobInterstitial, admobMrec, admobRewarded, admobNativeOverlay;
    StringIdDictionary admobNatives, admobImmersives;
    std::string yandexAoa;
};

}  // namespace VelmoraFoundation
