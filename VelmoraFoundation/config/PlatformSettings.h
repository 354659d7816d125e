#pragma once
// The per-platform record of the settings asset: the framework's whole configuration surface.
// The Android record is the one every run-time reader uses.
#include <cstdint>
#include <memory>
#include <string>

#include "VelmoraFoundation/config/AdFormatUnitsConfig.h"
#include "VelmoraFoundation/config/PlatformConfigs.h"

namespace VelmoraFoundation {

class PlatformSettings {
public:
    virtual ~PlatformSettings() = default;

    std::string appSecret;    // Base64 of the UTF-8 of the secret scrambled with runtimeCode
    std::string runtimeCode;  // the scramble key
    AdFormatUnitsConfig appOpenUnits, bannerUnits, mrecUnits, interstitialUnits, rewardedUnits, nativeOverlayUnits,
        nativeUnits, immersiveUnits, iconAudioUnits;
    std::unique_ptr<AdmobPlatformConfig> admob;  // absent when not configured
    MaxPlatformConfig max;
    IronSourcePlatformConfig ironSource;
    TopOnPlatformConfig topOn;
    YandexPlatformConfig yandex;
    OdeeoPlatformConfig odeeo;
    HuaweiPlatformConfig huawei;
    HyperBidPlatformConfig hyperBid;
    std::unique_ptr<AdjustPlatformConfig> adjust;          // absent when not configured
    AppsFlyerPlatformConfig appsFlyer;
    std::unique_ptr<AppMetricaPlatformConfig> appMetrica;  // absent when not configured
    std::string apsAppId, apsBannerSlotId, apsInterstitialSlotId, apsRewardedSlotId;
    int64_t projectNumber = 0;

    // The stored (scrambled) secret; VelmoraAppSettings::AppSecret unscrambles it.
    const std::string& AppSecret() const { return appSecret; }
    virtual std::string AppsFlyerAppId() const;

    virtual void Serialize(engine::Archive& a);
};

class AndroidSettings : public PlatformSettings {};

class iOSSettings : public PlatformSettings {
public:
    std::string appleAppId;
    std::string AppsFlyerAppId() const override { return appleAppId.empty() ? "" : "id" + appleAppId; }
    void Serialize(engine::Archive& a) override;
};

}  // namespace VelmoraFoundation
