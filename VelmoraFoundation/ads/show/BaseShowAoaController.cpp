/*
 * Shows an app-open ad when the rules allow it and reports the end through _onAdClosed.
 * ShowIfAvailable() tests the conditions, then hands over to ShowAppOpen(), which needs no
 * component and also serves BaseShowAOAInterstitialController.
 */
#include "VelmoraFoundation/ads/show/BaseShowAoaController.h"

#include "VelmoraFoundation/ads/FullscreenAdTracker.h"
#include "VelmoraFoundation/ads/VLMAppOpenAd.h"
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "VelmoraFoundation/consent/VLMConsentManager.h"
#include "VelmoraFoundation/guardian/GuardManager.h"
#include "engine/serial/Archive.h"

namespace VelmoraFoundation {

void BaseShowAoaController::SerializeFields(engine::Archive& a) {
    a.Field("_placement", _placement);
    a.Field("_androidAdUnitId", _androidAdUnitId);
    a.Field("_iosAdUnitId", _iosAdUnitId);
    a.Field("_onAdClosed", _onAdClosed);
}

bool BaseShowAoaController::AppOpenConditionsHold() {
    // All three must hold: ads allowed by the guard, the cooldown since the last full-screen ad
    // over, and no consent request under way.
    return GuardManager::Instance().IsEligibleForAds() && FullscreenAdTracker::HasCooldownPassed(COOLDOWN_SECONDS) &&
           !VLMConsentManager::Instance().IsConsentInProgress();
}

void BaseShowAoaController::ShowAppOpen(const std::string& adUnitId, const std::string& placement,
                                        std::function<void()> onClosed) {
    // Tests only whether an ad is loaded; callers check AppOpenConditionsHold() first.
    VLMAppOpenAd& manager = VLMAppOpenAd::GetInstance(adUnitId);
    if (!manager.isAdLoaded()) {
        BuiltinAnalytics::LogWillShowAoa(false, manager.loadedAdNetwork(), placement);
        // Runs before ShowAppOpen() returns, so callers must be ready for onClosed during the call
        // itself.
        onClosed();
        return;
    }
    BuiltinAnalytics::LogWillShowAoa(true, manager.loadedAdNetwork(), placement);
    // Recorded before Show(), so the cooldown does not depend on the ad's later events.
    FullscreenAdTracker::RecordFullscreenAdShown();
    manager.Show(placement, std::move(onClosed));
}

void BaseShowAoaController::ShowIfAvailable() {
    engine::Ref<BaseShowAoaController> self = this;
    // Used by the refused and the shown path alike, so each reports its end the same way; it does
    // nothing once the component is gone.
    auto closed = [self] {
        if (BaseShowAoaController* c = self.Get()) c->InvokeOnAdClosed();
    };
    // GetInstance first: an empty unit id is refused whatever the conditions.
    VLMAppOpenAd::GetInstance(_androidAdUnitId);
    if (!ShouldShowAoa() || !AppOpenConditionsHold()) {
        closed();
        return;
    }
    ShowAppOpen(_androidAdUnitId, _placement, closed);
}

void BaseShowAoaController::InvokeOnAdClosed() { _onAdClosed.Invoke(); }

}  // namespace VelmoraFoundation
