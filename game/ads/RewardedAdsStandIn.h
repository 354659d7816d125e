#pragma once
// The rewarded ad the game shows until the ad framework provides one: a cover on the Top UI
// layer ("UI/RewardedAdCover") with a countdown, on unscaled time (the controller holds the
// game clock at 0). Its mode is chosen on the command line: Grant closes with the reward after
// REWARD_DELAY, Skip closes without it halfway there, NoFill never has an ad.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "game/ads/IRewardedAds.h"

class RewardedAdsStandIn final : public IRewardedAds {
public:
    enum class Mode { Grant, Skip, NoFill };
    static constexpr float REWARD_DELAY = 1.5f;
    static constexpr const char* COVER = "RewardedAdCover";

    Mode mode = Mode::Grant;

    // "grant", "skip" or "none"; false for anything else.
    static bool ParseMode(const std::string& text, Mode& mode);

    // False also while its own ad is on screen: one ad at a time.
    bool IsAdAvailable() const override;
    void Show(const std::string& placement, std::function<void()> onFailedToShow,
              std::function<void(bool rewardEarned)> onClosed) override;

private:
    engine::Ref<engine::GameObject> _cover;  // on screen while active
};
