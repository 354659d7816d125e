#pragma once
// What click and show events carry.
#include <string>

#include "VelmoraFoundation/ads/AdFormat.h"

namespace VelmoraFoundation {

struct AdEventData {
    AdPlatform adPlatform = AdPlatform::IronSource;
    std::string adUnitId;
    std::string adSource;
    std::string adSourceId;
    AdFormat adFormat = AdFormat::Unknown;
    std::string placement;
};

}  // namespace VelmoraFoundation
