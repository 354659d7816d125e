#pragma once
// The game's rewarded interface over the framework's default rewarded manager
// (VLMRewardedAd::DefaultInstance): ready when it has an ad loaded and the device may get ads;
// the manager answers each show with exactly one outcome.
#include "game/ads/IRewardedAds.h"

class FrameworkRewardedAds final : public IRewardedAds {
public:
    bool IsAdAvailable() const override;
    void Show(const std::string& placement, std::function<void()> onFailedToShow,
              std::function<void(bool rewardEarned)> onClosed) override;
};
