#pragma once
// One paid impression: becomes the Firebase "ad_impression" event and an attribution-service
// ad-revenue record. Texts may be absent (null); the parameters show them as "".
#include <optional>
#include <string>

#include "VelmoraFoundation/ads/AdFormat.h"
#include "VelmoraFoundation/analytics/AnalyticsTypes.h"

namespace VelmoraFoundation {

struct AdRevenueData {
    static constexpr const char* DEFAULT_AD_SOURCE_ID = "n/a";

    AdPlatform adPlatform = AdPlatform::IronSource;
    std::optional<std::string> adUnitId;  // reported as "ad_unit_name"
    std::optional<std::string> adSource;
    std::optional<std::string> adSourceId;
    double revenue = 0;  // in currency units, not micros
    std::optional<std::string> currency = "USD";
    std::optional<std::string> placement;
    AdFormat adFormat = AdFormat::Unknown;

    AdRevenueData() = default;
    AdRevenueData(AdPlatform platform, std::optional<std::string> source, std::optional<std::string> unitId,
                  AdFormat format, double value, std::optional<std::string> currencyCode,
                  std::optional<std::string> placementName, std::optional<std::string> sourceId)
        : adPlatform(platform), adUnitId(std::move(unitId)), adSource(std::move(source)), adSourceId(std::move(sourceId)),
          revenue(value), currency(std::move(currencyCode)), placement(std::move(placementName)), adFormat(format) {}

    std::string AdFormatString() const { return AdFormatHelper::ToString(adFormat); }
    AnalyticsParameters ToParameters() const;
};

}  // namespace VelmoraFoundation
