/*
 * Runs one rewarded request: Show checks the connection, then whether an ad is loaded, and either
 * reports that none is available or hands over to the manager with two callbacks. Each of these
 * outcomes passes through an Invoke method that raises its event first and calls OnPostAdsShowing
 * last. `_running` holds from just before the hand-over until a callback arrives, and keeps a
 * second request out.
 */
#include "VelmoraFoundation/ads/show/BaseShowRewardedController.h"

#include "VelmoraFoundation/ads/FullscreenAdTracker.h"
#include "VelmoraFoundation/ads/VLMRewardedAd.h"
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "VelmoraFoundation/util/PlatformUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Archive.h"

namespace VelmoraFoundation {

void BaseShowRewardedController::SerializeFields(engine::Archive& a) {
    a.Field("_placement", _placement);
    a.Field("_androidAdUnitId", _androidAdUnitId);
    a.Field("_iosAdUnitId", _iosAdUnitId);
    a.Field("_onRewardedAdsNotAvailable", _onRewardedAdsNotAvailable);
    a.Field("_onRewardedAdsStart", _onRewardedAdsStart);
    a.Field("_onRewardedAdsFailedToShow", _onRewardedAdsFailedToShow);
    a.Field("_onRewardedAdsClosed", _onRewardedAdsClosed);
}

void BaseShowRewardedController::Show() {
    if (_running) {
        engine::Log::Info("rewarded '{}': its ad is on screen; the request is ignored", _placement);
        return;
    }
    if (_placement.empty()) engine::Log::Error("Rewarded placement is not set for {}", gameObject()->name);
    VLMRewardedAd& manager = VLMRewardedAd::GetInstance(_androidAdUnitId);
    const bool hasAds = manager.isAdLoaded();
    // Comes before the test of `hasAds`, so an ad that is already loaded is not shown offline,
    // while the will-show event still reports that it was there.
    if (!PlatformUtil::IsInternetReachable()) {
        InvokeOnRewardedAdsNotAvailable();
        LogWillShowRewardedAds(hasAds);
        OnNoInternetConnection();
        return;
    }
    if (!hasAds) {
        LogWillShowRewardedAds(false);
        InvokeOnRewardedAdsNotAvailable();
        return;
    }
    // Set before the hook and the listeners run, so a Show called from one of them is ignored.
    _running = true;
    OnPreAdsShowing();
    InvokeOnRewardedAdsStart();
    LogWillShowRewardedAds(true);
    FullscreenAdTracker::RecordFullscreenAdShown();
    // The callbacks hold a Ref rather than a bare `this`: Get gives null once the controller is
    // gone, and the result is then dropped.
    engine::Ref<BaseShowRewardedController> self = this;
    manager.Show(
        _placement,
        [self] {
            if (BaseShowRewardedController* c = self.Get()) {
                // Cleared before the event so that a listener can ask for another ad at once.
                c->_running = false;
                c->InvokeOnRewaredAdsFailedToShow();
            }
        },
        [self](bool success) {
            if (BaseShowRewardedController* c = self.Get()) {
                c->_running = false;
                c->InvokenOnRewardedAdsClosed(success);
            }
        });
}

void BaseShowRewardedController::LogWillShowRewardedAds(bool hasAds) {
    BuiltinAnalytics::LogWillShowRewardedAds(hasAds, VLMRewardedAd::GetInstance(_androidAdUnitId).loadedAdNetwork(),
                                             _placement, GetWillShowRewardedAdsExtrasParameters());
}

void BaseShowRewardedController::InvokeOnRewardedAdsStart() { _onRewardedAdsStart.Invoke(); }

// Reached without OnPreAdsShowing, so an override of OnPostAdsShowing must not assume that it ran.
void BaseShowRewardedController::InvokeOnRewardedAdsNotAvailable() {
    _onRewardedAdsNotAvailable.Invoke();
    OnPostAdsShowing();
}

void BaseShowRewardedController::InvokeOnRewaredAdsFailedToShow() {
    _onRewardedAdsFailedToShow.Invoke();
    OnPostAdsShowing();
}

void BaseShowRewardedController::InvokenOnRewardedAdsClosed(bool success) {
    _onRewardedAdsClosed.Invoke(success);
    OnPostAdsShowing();
}

}  // namespace VelmoraFoundation
