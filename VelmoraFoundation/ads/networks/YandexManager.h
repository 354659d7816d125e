#pragma once
// Reports Yandex's paid impressions (Yandex needs no start-up call).
#include <string>

#include "VelmoraFoundation/ads/AdFormat.h"

namespace VelmoraFoundation::YandexManager {

void LogAdImpression(double revenue, AdFormat adFormat, const std::string& placement);

}  // namespace VelmoraFoundation::YandexManager
