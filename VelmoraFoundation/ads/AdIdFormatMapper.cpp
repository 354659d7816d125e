/*
 * Flattens the settings' per-format unit lists into one hash map at construction, so each later
 * format query is a single lookup that no longer touches the settings.
 */
#include "VelmoraFoundation/ads/AdIdFormatMapper.h"

#include <utility>

#include "VelmoraFoundation/config/VelmoraAppSettings.h"
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"

namespace VelmoraFoundation {

AdIdFormatMapper::AdIdFormatMapper(AdPlatform platform) {
    const VelmoraAppSettings* settings = VelmoraAppSettingsLoader::AppSettings();
    const PlatformSettings* android = settings ? settings->CurrentPlatformSettings() : nullptr;
    // Without settings the map stays empty, and GetAdFormat then answers Unknown for every id.
    if (!android) return;
    // The order decides ties, since a later assignment overwrites: an id under both bannerUnits
    // and mrecUnits ends up as Mrec.
    const std::pair<const AdFormatUnitsConfig*, AdFormat> lists[] = {
        {&android->appOpenUnits, AdFormat::AppOpen},        {&android->bannerUnits, AdFormat::Banner},
        {&android->mrecUnits, AdFormat::Mrec},              {&android->interstitialUnits, AdFormat::Interstitial},
        {&android->rewardedUnits, AdFormat::Rewarded},      {&android->nativeOverlayUnits, AdFormat::NativeOverlay},
        {&android->nativeUnits, AdFormat::Native},
    };
    // Empty ids are skipped because units not yet filled in would otherwise all share one "" key.
    for (const auto& [units, format] : lists)
        for (const AdUnitConfig& unit : units->platformUnits)
            for (const AdMediationConfig& entry : unit.mediations)
                if (entry.network == platform && !entry.adId.empty()) _adIdToFormatMap[entry.adId] = format;
}

AdFormat AdIdFormatMapper::GetAdFormat(const std::string& adId) const {
    auto it = _adIdToFormatMap.find(adId);
    return it == _adIdToFormatMap.end() ? AdFormat::Unknown : it->second;
}

}  // namespace VelmoraFoundation
