#pragma once
#include "VelmoraFoundation/ads/networks/AdmobFullscreenAd.h"

namespace VelmoraFoundation {

// Shown without a loaded ad, it reports a show failure.
class AdmobRewardedAd final : public AdmobFullscreenAd<BaseRewardedAdAdapter, sdk::admob::FullScreenFormat::Rewarded> {
public:
    using AdmobFullscreenAd::AdmobFullscreenAd;
    void Show(const std::string& placement) override;
};

}  // namespace VelmoraFoundation
