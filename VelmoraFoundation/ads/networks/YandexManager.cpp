/*
 * Passes a Yandex impression's revenue to analytics in USD.
 */
#include "VelmoraFoundation/ads/networks/YandexManager.h"

#include "VelmoraFoundation/analytics/AdRevenueData.h"
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"

namespace VelmoraFoundation::YandexManager {

void LogAdImpression(double revenue, AdFormat adFormat, const std::string& placement) {
    // Neither unit id nor network placement is received here, so the default source id fills both
    // places where MaxManager passes them.
    BuiltinAnalytics::LogAdRevenueEvent(AdPlatform::Yandex, ToName(AdPlatform::Yandex), AdRevenueData::DEFAULT_AD_SOURCE_ID,
                                        adFormat, revenue, "USD", placement, AdRevenueData::DEFAULT_AD_SOURCE_ID);
}

}  // namespace VelmoraFoundation::YandexManager
