/*
 * Keeps one manager alive across scenes and drives two independent jobs from it. Awake publishes
 * the instance and subscribes to pause events, Start launches an endless connection check, and
 * OnDestroy withdraws the subscription and the instance. The pause handler stamps the time on
 * leaving and, on return, uses the difference to decide whether to ask the app-open controller for
 * an ad.
 */
#include "game/ads/AdsManager.h"

#include "VelmoraFoundation/ads/VLMAppOpenAd.h"
#include "VelmoraFoundation/ads/VLMInterstitialAd.h"
#include "VelmoraFoundation/ads/VLMRewardedAd.h"
#include "VelmoraFoundation/util/PlatformUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/AppLifecycle.h"
#include "engine/serial/Archive.h"
#include "engine/serial/TypeRegistry.h"
#include "game/ads/ShowAppOpenController.h"

REGISTER_COMPONENT(AdsManager);

namespace {
engine::Ref<AdsManager> s_instance;
}

void AdsManager::SerializeFields(engine::Archive& a) {
    a.Field("showAppOpenController", showAppOpenController);
    a.Field("NoInternetPanel", NoInternetPanel);
}

AdsManager* AdsManager::I() { return s_instance.Get(); }

bool AdsManager::isConnectedInternet() { return VelmoraFoundation::PlatformUtil::IsInternetReachable(); }

void AdsManager::Awake() {
    s_instance = this;
    engine::DontDestroyOnLoad(gameObject());
    // The handler holds a Ref instead of a bare pointer, so a pause event arriving after the
    // manager is gone finds null and does nothing.
    engine::Ref<AdsManager> self = this;
    _pauseHandle = engine::AppLifecycle::onPause().Add([self](bool paused) {
        if (AdsManager* manager = self.Get()) manager->OnApplicationPause(paused);
    });
}

void AdsManager::OnDestroy() {
    engine::AppLifecycle::onPause().Remove(_pauseHandle);
    // Cleared only when it still points here, so destroying an older manager does not remove a
    // newer one that has taken its place.
    if (s_instance.Get() == this) s_instance = nullptr;
}

void AdsManager::Start() { StartCoroutine(CRWatchInternet()); }

engine::Routine AdsManager::CRWatchInternet() {
    for (;;) {
        CheckConnectInternet();
        co_await engine::RealSeconds{CHECK_INTERVAL_SECONDS};
    }
}

void AdsManager::CheckConnectInternet() {
    engine::GameObject* panel = NoInternetPanel.Get();
    if (!panel) return;
    const bool wanted = !isConnectedInternet();
    if (panel->activeSelf() != wanted) panel->SetActive(wanted);
}

void AdsManager::OnApplicationPause(bool paused) {
    using namespace VelmoraFoundation;
    if (paused) {
        timeStartUp = engine::Time::realtimeSinceStartup();
        return;
    }
    // Leaving at 100 s and returning at 109.9995 s gives 9.9995, above the limit of 9.999, so the
    // request goes on; returning at 109.5 s stops here.
    timeOpenApp = engine::Time::realtimeSinceStartup();
    // A millisecond's grace: the real time is a sum of frame steps, which rounds.
    if (timeOpenApp - timeStartUp < MIN_BACKGROUND_SECONDS - 1e-3f) return;
    if (VLMInterstitialAd::DefaultInstance().isShowing() || VLMRewardedAd::DefaultInstance().isShowing() ||
        VLMAppOpenAd::DefaultInstance().isShowing())
        return;
    if (ShowAppOpenController* controller = showAppOpenController.Get())
        controller->ShowIfAvailable();
    else
        engine::Log::Warning("ads manager: no app-open controller to show on return");
}
