/*
 * Wraps the framework's interstitial flow with the game's analytics and a finish event set up in
 * the scene. Show either passes an allowed request on to the base class or invokes the finish
 * event straight away.
 */
#include "game/ads/ShowInterstitialController.h"

#include "VelmoraFoundation/util/PlatformUtil.h"
#include "engine/core/Time.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/UiMethods.h"
#include "game/analytics/GameAnalytics.h"

REGISTER_COMPONENT(ShowInterstitialController);
REGISTER_UI_METHOD(ShowInterstitialController, Show);

void ShowInterstitialController::SerializeFields(engine::Archive& a) {
    a.Field("onFinished", onFinished);
    a.Field("scenariosInter", scenariosInter);
    a.Field("placement", placement);
    a.Field("isButtonClick", isButtonClick);
}

// Assigned, not appended, so enabling the object again does not double the calls.
void ShowInterstitialController::OnEnable() { _onFinished.calls = onFinished.calls; }

bool ShowInterstitialController::ShouldShowInterstitial() const {
    return BaseShowInterstitialController::ShouldShowInterstitial();
}

void ShowInterstitialController::Show() {
    if (IsRunning()) {
        BaseShowInterstitialController::Show();  // logs and ignores it
        return;
    }
    // Recorded only when no show is running, so a repeated call cannot overwrite the scale the
    // current show has to restore.
    lastTimescale = engine::Time::timeScale();
    if (!ShouldShowInterstitial()) {
        engine::Time::SetTimeScale(lastTimescale);
        // Invoked without an ad too, so whatever waits on the finish event carries on.
        _onFinished.Invoke();
        return;
    }
    GameAnalytics::ShowInterstitialAds(VelmoraFoundation::PlatformUtil::IsInternetReachable(), placement);
    if (isButtonClick) GameAnalytics::LogButtonClick(scenariosInter, placement);
    BaseShowInterstitialController::Show();
}
