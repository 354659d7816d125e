/*
 * Reads and writes the top-level settings, in which either platform's record may be missing, and
 * recovers the API secret from the Android record. Both jobs treat absence as normal: a null
 * record is not written, and a secret that cannot be recovered comes back as an empty string.
 */
#include "VelmoraFoundation/config/VelmoraAppSettings.h"

#include "VelmoraFoundation/config/VelmoraAppSettingUtils.h"

namespace VelmoraFoundation {

std::string VelmoraAppSettings::AppSecret() const {
    if (!androidSettings || androidSettings->appSecret.empty() || androidSettings->runtimeCode.empty()) return "";
    return VelmoraAppSettingUtils::UnscrambleSecret(androidSettings->appSecret, androidSettings->runtimeCode).value_or("");
}

void VelmoraAppSettings::Serialize(engine::Archive& a) {
    // Generic over the pointer type, so each platform gets a record of its own class.
    auto platform = [&a](const char* key, auto& record) {
        using Record = typename std::decay_t<decltype(record)>::element_type;
        if (!a.IsReading()) {
            if (record) a.Field(key, *record);
            return;
        }
        auto value = std::make_unique<Record>();
        // Without the key, the existing record stays in place.
        if (a.Field(key, *value)) record = std::move(value);
    };
    platform("androidSettings", androidSettings);
    platform("iosSettings", iosSettings);
    a.Field("AdaptiveBannerEnabled", AdaptiveBannerEnabled);
    a.Field("AOAOnResumeEnabled", AOAOnResumeEnabled);
    a.Field("_isGuardianEnabled", _isGuardianEnabled);
}

}  // namespace VelmoraFoundation
