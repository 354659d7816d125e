#pragma once
// What a screen's rewarded button uses to show an ad: the outcome comes back as exactly one of
// onRewardedAdsNotAvailable, onRewardedAdsFailedToShow (also: closed before the reward) or
// onClosed(true), preceded by onRewardedAdsStart once the ad is on screen. The game clock
// stands still (time scale 0) while the ad runs and gets its old scale back at the end.
//
// A request while its own ad runs is ignored. When the controller's object is deactivated (its
// popup closed) during an ad, the time scale is restored and that ad's outcome, arriving later,
// changes nothing.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/CallbackList.h"

class ShowRewardedController : public engine::Component {
public:
    // Written with the local date-time at each show; nothing reads it.
    static constexpr const char* INTERSTITIAL_LAST_SHOWN_KEY = "interstitial_last_shown";

    bool isWatchingRewarded = false;  // set when an ad starts, cleared when one fails
    std::string scenarios;            // screen name of the button-click event
    std::string placement;
    engine::CallbackList<> onRewardedAdsNotAvailable;
    engine::CallbackList<> onRewardedAdsStart;
    engine::CallbackList<> onRewardedAdsFailedToShow;
    engine::CallbackList<bool> onClosed;
    bool cantshowAds = false;  // the last request showed no ad, or earned no reward
    float lastTimescale = 1;

    // Wired to a button in templates.
    void Show();
    // An ad of this controller is on screen.
    bool IsRunning() const { return _running; }

    void OnDisable() override;
    SERIALIZE_FIELDS(ShowRewardedController, engine::Component);

private:
    void OnRewardedAdsClosed(uint64_t request, bool success);
    void OnRewardedAdsFailedToShow(uint64_t request);
    // Ends the running request; false when `request` is not it.
    bool Finish(uint64_t request);

    bool _running = false;
    uint64_t _request = 0;  // the latest request; outcomes of older ones are dropped
};
