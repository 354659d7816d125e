#pragma once
// Tells an ad's format from its network ad id, for one network: built once from the settings
// asset's unit lists (a later list wins for an id listed twice; icon-audio and immersive units
// are not mapped).
#include <string>
#include <unordered_map>

#include "VelmoraFoundation/ads/AdFormat.h"

namespace VelmoraFoundation {

class AdIdFormatMapper {
public:
    explicit AdIdFormatMapper(AdPlatform platform);
    // Unknown for an empty id or one the settings do not list for this network.
    AdFormat GetAdFormat(const std::string& adId) const;

private:
    std::unordered_map<std::string, AdFormat> _adIdToFormatMap;
};

}  // namespace VelmoraFoundation
