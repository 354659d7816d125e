#pragma once
// What the game's rewarded controllers ask of the ad framework: is an ad ready, and show it.
// Until the framework installs its rewarded manager (RewardedAds::Install), the stand-in of
// RewardedAdsStandIn serves.
#include <functional>
#include <string>

#include "engine/core/ServiceSlot.h"

class RewardedAdsStandIn;

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual bool IsAdAvailable() const = 0;
    // Exactly one of the two runs later (or at once): `onFailedToShow` when no ad could be
    // shown, `onClosed(rewardEarned)` when one was shown and closed.
    virtual void Show(const std::string& placement, std::function<void()> onFailedToShow,
                      std::function<void(bool rewardEarned)> onClosed) = 0;
};

class RewardedAds {
public:
    // The installed service, else the stand-in.
    static IRewardedAds& Get();
    // The service keeps the registration; when it ends, the stand-in serves again.
    [[nodiscard]] static engine::ServiceRegistration Install(IRewardedAds& ads);
    static RewardedAdsStandIn& StandIn();
};
