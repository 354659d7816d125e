/*
 * Forwards the game's rewarded-ad calls to the framework's default manager and keeps no state; the
 * callbacks are moved along, so the manager answers the caller directly.
 */
#include "game/ads/FrameworkRewardedAds.h"

#include "VelmoraFoundation/ads/VLMRewardedAd.h"

bool FrameworkRewardedAds::IsAdAvailable() const { return VelmoraFoundation::VLMRewardedAd::DefaultInstance().isAdLoaded(); }

void FrameworkRewardedAds::Show(const std::string& placement, std::function<void()> onFailedToShow,
                                std::function<void(bool rewardEarned)> onClosed) {
    VelmoraFoundation::VLMRewardedAd::DefaultInstance().Show(placement, std::move(onFailedToShow), std::move(onClosed));
}
