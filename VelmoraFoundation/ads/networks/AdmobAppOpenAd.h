/*
 * Applies the shared Admob fullscreen code to the app-open format, with Show passing its placement
 * to ShowAd.
 */
#pragma once
#include "VelmoraFoundation/ads/networks/AdmobFullscreenAd.h"

namespace VelmoraFoundation {

class AdmobAppOpenAd final : public AdmobFullscreenAd<BaseAppOpenAdAdapter, sdk::admob::FullScreenFormat::AppOpen> {
public:
    using AdmobFullscreenAd::AdmobFullscreenAd;
    void Show(const std::string& placement) override { ShowAd(placement); }
};

}  // namespace VelmoraFoundation
