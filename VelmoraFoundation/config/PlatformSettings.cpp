/*
 * Maps one platform's settings to and from the asset, with the same Serialize calls serving both
 * directions. Plain fields go straight to the archive, while the nullable records go through
 * OptionalRecord so that being absent survives a round trip. The iOS record handles the shared
 * fields first and then its own id.
 */
#include "VelmoraFoundation/config/PlatformSettings.h"

#include "VelmoraFoundation/common/AppInfo.h"

namespace VelmoraFoundation {
namespace {
// A record that may be absent: present in the asset (even as {}) means present.
template <class T>
void OptionalRecord(engine::Archive& a, const char* key, std::unique_ptr<T>& record) {
    if (a.IsReading()) {
        auto value = std::make_unique<T>();
        // A missing key leaves the pointer as it was, which is null on a newly made settings
        // object.
        if (a.Field(key, *value)) record = std::move(value);
    } else if (record) {
        // A null record writes no key, so the next read finds it absent.
        a.Field(key, *record);
    }
}
}  // namespace

std::string PlatformSettings::AppsFlyerAppId() const { return AppInfo::Identifier(); }

void PlatformSettings::Serialize(engine::Archive& a) {
    // These key strings are the asset format: after a rename, existing assets no longer supply
    // that value.
    a.Field("appSecret", appSecret);
    a.Field("runtimeCode", runtimeCode);
    a.Field("appOpenUnits", appOpenUnits);
    a.Field("bannerUnits", bannerUnits);
    a.Field("mrecUnits", mrecUnits);
    a.Field("interstitialUnits", interstitialUnits);
    a.Field("rewardedUnits", rewardedUnits);
    a.Field("nativeOverlayUnits", nativeOverlayUnits);
    a.Field("nativeUnits", nativeUnits);
    a.Field("immersiveUnits", immersiveUnits);
    a.Field("iconAudioUnits", iconAudioUnits);
    OptionalRecord(a, "admob", admob);
    a.Field("max", max);
    a.Field("ironSource", ironSource);
    a.Field("topOn", topOn);
    a.Field("yandex", yandex);
    a.Field("odeeo", odeeo);
    a.Field("huawei", huawei);
    a.Field("hyperBid", hyperBid);
    OptionalRecord(a, "adjust", adjust);
    a.Field("appsFlyer", appsFlyer);
    OptionalRecord(a, "appMetrica", appMetrica);
    a.Field("apsAppId", apsAppId);
    a.Field("apsBannerSlotId", apsBannerSlotId);
    a.Field("apsInterstitialSlotId", apsInterstitialSlotId);
    a.Field("apsRewardedSlotId", apsRewardedSlotId);
    a.Field("projectNumber", projectNumber);
}

void iOSSettings::Serialize(engine::Archive& a) {
    // The qualified call runs the shared version; unqualified, it would call this override again
    // without end.
    PlatformSettings::Serialize(a);
    a.Field("appleAppId", appleAppId);
}

}  // namespace VelmoraFoundation
