/*
 * Binds the shared full-screen adapter to AdMob's interstitial format; a show passes only its
 * placement, with no reward callback.
 */
#pragma once
#include "VelmoraFoundation/ads/networks/AdmobFullscreenAd.h"

namespace VelmoraFoundation {

class AdmobInterstitialAd final
    : public AdmobFullscreenAd<BaseInterstitialAdAdapter, sdk::admob::FullScreenFormat::Interstitial> {
public:
    using AdmobFullscreenAd::AdmobFullscreenAd;
    void Show(const std::string& placement) override { ShowAd(placement); }
};

}  // namespace VelmoraFoundation
