/*
 * Converts ad formats and platforms to and from text. ToName and ParseAdPlatform share index-based
 * name tables, while AdFormatHelper has its own lower-case words and a tolerant keyword search for
 * free text.
 */
#include "VelmoraFoundation/ads/AdFormat.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace VelmoraFoundation {
namespace {
// Indexed by enum value, so entries must follow the order of AdFormat and AdPlatform exactly; a
// new enumerator needs its name at the same position.
constexpr std::array<std::string_view, 9> FORMAT_NAMES = {"Unknown", "Banner", "Interstitial", "Rewarded", "Native",
                                                          "NativeOverlay", "Mrec", "AppOpen", "Audio"};
constexpr std::array<std::string_view, 10> PLATFORM_NAMES = {"IronSource", "Max", "Admob", "Yandex", "TopOn",
                                                             "Odeeo", "Transsion", "Huawei", "HyperBid", "None"};
}  // namespace

std::string ToName(AdFormat format) {
    // A negative value becomes a huge size_t, so this one comparison covers both ends: -1 yields
    // "-1".
    size_t i = size_t(format);
    return i < FORMAT_NAMES.size() ? std::string(FORMAT_NAMES[i]) : std::to_string(int(format));
}

std::string ToName(AdPlatform platform) {
    size_t i = size_t(platform);
    return i < PLATFORM_NAMES.size() ? std::string(PLATFORM_NAMES[i]) : std::to_string(int(platform));
}

std::optional<AdPlatform> ParseAdPlatform(std::string_view name) {
    for (size_t i = 0; i < PLATFORM_NAMES.size(); ++i)
        if (PLATFORM_NAMES[i] == name) return AdPlatform(i);
    return std::nullopt;
}

std::string AdFormatHelper::ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Native: return "native";
        case AdFormat::NativeOverlay: return "native_overlay";
        case AdFormat::Mrec: return "mrec";
        case AdFormat::AppOpen: return "app_open";
        case AdFormat::Audio: return "audio";
        default: return "unknown";
    }
}

// The first matching test wins, so their order is part of the result. "Rewarded Interstitial"
// gives Interstitial, and "native_overlay" must be tested before the plain "native" it contains.
// Blank text gives Unknown.
AdFormat AdFormatHelper::Normalize(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r\n"), last = text.find_last_not_of(" \t\r\n");
    if (first == std::string_view::npos) return AdFormat::Unknown;
    std::string t(text.substr(first, last - first + 1));
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    auto has = [&](std::string_view word) { return t.find(word) != std::string::npos; };
    // Collapsible banners are not plain ones: "collapsible_banner" fails here, matches nothing
    // below and ends as Unknown.
    if (has("banner") && !has("collap")) return AdFormat::Banner;
    // The short form must be the whole text, since "inter" also occurs inside unrelated words such
    // as "internal".
    if (has("interstitial") || t == "inter") return AdFormat::Interstitial;
    if (has("reward")) return AdFormat::Rewarded;
    if (has("nativeoverlay") || has("native_overlay") || has("native overlay")) return AdFormat::NativeOverlay;
    if (has("native")) return AdFormat::Native;
    if (has("mrec") || has("medium_rectangle") || has("mediumrectangle")) return AdFormat::Mrec;
    if (has("appopen") || has("app_open") || has("app open") || t == "aoa") return AdFormat::AppOpen;
    if (has("audio")) return AdFormat::Audio;
    return AdFormat::Unknown;
}

}  // namespace VelmoraFoundation
