#pragma once
// The framework's ad enumerations. The names of AdPlatform are also the texts of the remote
// list "vlm_enabled_mediations" and of the "ad_platform" analytics parameter.
#include <optional>
#include <string>
#include <string_view>

namespace VelmoraFoundation {

enum class AdFormat { Unknown = 0, Banner, Interstitial, Rewarded, Native, NativeOverlay, Mrec, AppOpen, Audio };

enum class AdPlatform { IronSource = 0, Max, Admob, Yandex, TopOn, Odeeo, Transsion, Huawei, HyperBid, None };

// Enumeration value names ("Admob", "NativeOverlay"); "Unknown"/"None" style fallbacks for
// values outside the enumeration are their decimal text.
std::string ToName(AdFormat format);
std::string ToName(AdPlatform platform);
// Case-sensitive, as the remote list is parsed.
std::optional<AdPlatform> ParseAdPlatform(std::string_view name);

struct AdFormatHelper {
    // The lower-case format word ("native_overlay", "app_open"); "unknown" for anything else.
    static std::string ToString(AdFormat format);
    // The format a free text names (trimmed, any letter case), Unknown when none.
    static AdFormat Normalize(std::string_view text);
    static std::string NormalizeToString(std::string_view text) { return ToString(Normalize(text)); }
};

}  // namespace VelmoraFoundation
