/*
 * Runs one rewarded ad at a time, stopping the game clock around it and turning the ad service's
 * callbacks into scene-wired lists. Show numbers each request and hands that number to both
 * callbacks. Every ending, whether paid, failed or cut off by OnDisable, passes through Finish,
 * which accepts a request once and restores the clock before a list is invoked.
 */
#include "game/ads/ShowRewardedController.h"

#include "VelmoraFoundation/util/PlatformUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/UiMethods.h"
#include "game/ads/IRewardedAds.h"
#include "game/ads/SDKPlayPrefs.h"
#include "game/analytics/GameAnalytics.h"

REGISTER_COMPONENT(ShowRewardedController);
REGISTER_UI_METHOD(ShowRewardedController, Show);

void ShowRewardedController::SerializeFields(engine::Archive& a) {
    a.Field("scenarios", scenarios);
    a.Field("placement", placement);
    a.Field("onRewardedAdsNotAvailable", onRewardedAdsNotAvailable);
    a.Field("onRewardedAdsStart", onRewardedAdsStart);
    a.Field("onRewardedAdsFailedToShow", onRewardedAdsFailedToShow);
    a.Field("onClosed", onClosed);
}

void ShowRewardedController::Show() {
    // Without this guard a second press would save the stopped clock's 0 as lastTimescale, and the
    // game would stay frozen after the ad.
    if (_running) {
        engine::Log::Info("rewarded '{}': an ad is already on screen; the request is ignored", placement);
        return;
    }
    lastTimescale = engine::Time::timeScale();
    const bool internet = VelmoraFoundation::PlatformUtil::IsInternetReachable();
    GameAnalytics::ShowRewardedAds(internet, placement);
    GameAnalytics::LogButtonClick(scenarios, placement);
    IRewardedAds& ads = RewardedAds::Get();
    if (!internet || !ads.IsAdAvailable()) {
        cantshowAds = true;
        onRewardedAdsNotAvailable.Invoke();
        return;
    }
    isWatchingRewarded = true;
    // Set before ads.Show, because a callback may arrive inside that call and Finish rejects
    // outcomes while nothing runs.
    _running = true;
    engine::Time::SetTimeScale(0);
    cantshowAds = false;
    SDKPlayPrefs::SetDateTime(INTERSTITIAL_LAST_SHOWN_KEY, SDKPlayPrefs::Now());
    const uint64_t request = ++_request;
    // The callbacks look the controller up through this reference, so an outcome that finds it
    // gone does nothing.
    engine::Ref<ShowRewardedController> self = this;
    ads.Show(
        placement,
        [self, request] {
            if (ShowRewardedController* c = self.Get()) c->OnRewardedAdsFailedToShow(request);
        },
        [self, request](bool success) {
            if (ShowRewardedController* c = self.Get()) c->OnRewardedAdsClosed(request, success);
        });
    // A service that failed at once never put the ad on screen.
    if (_running && _request == request) onRewardedAdsStart.Invoke();
}

bool ShowRewardedController::Finish(uint64_t request) {
    if (!_running || request != _request) return false;
    _running = false;
    engine::Time::SetTimeScale(lastTimescale);
    return true;
}

void ShowRewardedController::OnRewardedAdsClosed(uint64_t request, bool success) {
    // Handed over before Finish is called here: a request ends only once, so finishing first would
    // make the failure path drop it.
    if (!success) {
        OnRewardedAdsFailedToShow(request);
        return;
    }
    if (!Finish(request)) return;
    GameAnalytics::RewardedAdsSuccess(placement);
    cantshowAds = false;
    onClosed.Invoke(true);
}

void ShowRewardedController::OnRewardedAdsFailedToShow(uint64_t request) {
    if (!Finish(request)) return;
    isWatchingRewarded = false;
    cantshowAds = true;
    onRewardedAdsFailedToShow.Invoke();
}

void ShowRewardedController::OnDisable() {
    if (!_running) return;
    engine::Log::Info("rewarded '{}': closed while its ad runs; that ad's outcome will be dropped", placement);
    Finish(_request);
    // If ad 1 is cut off, this moves the number to 2 and the next Show takes 3, so a late outcome
    // of 1 cannot end ad 3.
    ++_request;
    isWatchingRewarded = false;
}
