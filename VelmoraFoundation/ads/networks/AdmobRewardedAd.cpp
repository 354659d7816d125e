/*
 * Shows the rewarded ad and raises the reward event on the game thread, if the adapter still holds
 * that ad.
 */
#include "VelmoraFoundation/ads/networks/AdmobRewardedAd.h"

namespace VelmoraFoundation {

void AdmobRewardedAd::Show(const std::string& placement) {
    auto earned = Posting(_ad, [](AdmobFullscreenAd& a) { static_cast<AdmobRewardedAd&>(a).InvokeOnAdRewardSuccess(); });
    ShowAd(placement, [earned](const sdk::admob::Reward&) { earned(); });
}

}  // namespace VelmoraFoundation
