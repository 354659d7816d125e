#pragma once
// The framework's settings asset "VelmoraAppSettings" (VelmoraFoundation/Resources/).
#include <memory>
#include <string>

#include "VelmoraFoundation/config/PlatformSettings.h"

namespace VelmoraFoundation {

class VelmoraAppSettings {
public:
    // Where the asset sits in the source tree (no run-time reader: the loader uses the name).
    static inline const std::string VELMORA_CONFIGURATION_ASSET_PATH =
        "Assets/VelmoraFoundation/Resources/VelmoraAppSettings.asset";

    std::unique_ptr<AndroidSettings> androidSettings;
    std::unique_ptr<iOSSettings> iosSettings;
    bool AdaptiveBannerEnabled = true;
    bool AOAOnResumeEnabled = true;

    const AndroidSettings* CurrentPlatformSettings() const { return androidSettings.get(); }
    // The unscrambled API secret; "" when absent, unkeyed or not decodable. Never logged.
    std::string AppSecret() const;
    bool IsGuardianEnabled() const { return _isGuardianEnabled; }
    void SetGuardianEnabled(bool enabled) { _isGuardianEnabled = enabled; }

    void Serialize(engine::Archive& a);

private:
    bool _isGuardianEnabled = true;
};

}  // namespace VelmoraFoundation
