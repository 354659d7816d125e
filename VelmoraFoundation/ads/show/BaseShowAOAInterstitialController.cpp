/*
 * Shows one full-screen ad per request and reports through _onAdClosed when it is over or when
 * none could be shown. ShowIfAvailable() picks the path by user type: an interstitial with the
 * app-open ad as fallback, or the app-open ad alone. The app-open rules and the cooldown come from
 * BaseShowAoaController, and FullscreenAdTracker is told of each ad about to be shown.
 */
#include "VelmoraFoundation/ads/show/BaseShowAOAInterstitialController.h"

#include "VelmoraFoundation/ads/FullscreenAdTracker.h"
#include "VelmoraFoundation/ads/VLMAppOpenAd.h"
#include "VelmoraFoundation/ads/VLMInterstitialAd.h"
#include "VelmoraFoundation/ads/show/BaseShowAoaController.h"
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "VelmoraFoundation/data/VLMData.h"
#include "VelmoraFoundation/guardian/GuardManager.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"

REGISTER_COMPONENT_AS(VelmoraFoundation::BaseShowAOAInterstitialController, "BaseShowAOAInterstitialController");

namespace VelmoraFoundation {

void BaseShowAOAInterstitialController::SerializeFields(engine::Archive& a) {
    a.Field("_placement", _placement);
    a.Field("_useInterstitialOnAndroid", _useInterstitialOnAndroid);
    a.Field("_androidAoaAdUnitId", _androidAoaAdUnitId);
    a.Field("_androidInterstitialAdUnitId", _androidInterstitialAdUnitId);
    a.Field("_useInterstitialOnIos", _useInterstitialOnIos);
    a.Field("_iosAoaAdUnitId", _iosAoaAdUnitId);
    a.Field("_iosInterstitialAdUnitId", _iosInterstitialAdUnitId);
    a.Field("_onAdClosed", _onAdClosed);
}

void BaseShowAOAInterstitialController::ShowIfAvailable() {
    // Both must hold: an organic user gets the app-open path even with the interstitial switched
    // on.
    if (VLMData::GetUserType() != UserType::Organic && _useInterstitialOnAndroid) {
        ShowInterstitialOrAppOpen();
        return;
    }
    // Fetched before the conditions, as in BaseShowAoaController, so the unit id is checked even
    // when no ad may be shown.
    VLMAppOpenAd::GetInstance(_androidAoaAdUnitId);
    if (!ShouldShowAd() || !BaseShowAoaController::AppOpenConditionsHold()) {
        InvokeOnAdClosed();
        return;
    }
    // The ad may outlast this component; if it is gone by then, the callback does nothing.
    engine::Ref<BaseShowAOAInterstitialController> self = this;
    BaseShowAoaController::ShowAppOpen(_androidAoaAdUnitId, _placement, [self] {
        if (BaseShowAOAInterstitialController* c = self.Get()) c->InvokeOnAdClosed();
    });
}

void BaseShowAOAInterstitialController::ShowInterstitialOrAppOpen() {
    VLMInterstitialAd& interstitial = VLMInterstitialAd::GetInstance(_androidInterstitialAdUnitId);
    // No consent test on this path.
    if (!ShouldShowAd() || !GuardManager::Instance().IsEligibleForAds() ||
        !FullscreenAdTracker::HasCooldownPassed(BaseShowAoaController::COOLDOWN_SECONDS)) {
        InvokeOnAdClosed();
        return;
    }
    engine::Ref<BaseShowAOAInterstitialController> self = this;
    auto closed = [self] {
        if (BaseShowAOAInterstitialController* c = self.Get()) c->InvokeOnAdClosed();
    };
    if (interstitial.isAdLoaded()) {
        // Logged and recorded just before Show(), not when the ad appears or closes.
        BuiltinAnalytics::LogWillShowInterstitialAds(true, interstitial.loadedAdNetwork(), _placement);
        FullscreenAdTracker::RecordFullscreenAdShown();
        // The result passed by the interstitial is ignored: either way the request is over.
        interstitial.Show(_placement, [closed](bool) { closed(); });
        return;
    }
    BuiltinAnalytics::LogWillShowInterstitialAds(false, interstitial.loadedAdNetwork(), _placement);
    VLMAppOpenAd& appOpen = VLMAppOpenAd::GetInstance(_androidAoaAdUnitId);
    // The conditions are tested again mainly for consent, which this path has not checked so far.
    // A missing app-open ad is not logged here, whereas ShowAppOpen() would log it.
    if (appOpen.isAdLoaded() && BaseShowAoaController::AppOpenConditionsHold()) {
        BuiltinAnalytics::LogWillShowAoa(true, appOpen.loadedAdNetwork(), _placement);
        FullscreenAdTracker::RecordFullscreenAdShown();
        appOpen.Show(_placement, closed);
        return;
    }
    // Neither ad can be shown, so the caller is released at once.
    closed();
}

void BaseShowAOAInterstitialController::InvokeOnAdClosed() { _onAdClosed.Invoke(); }

}  // namespace VelmoraFoundation
