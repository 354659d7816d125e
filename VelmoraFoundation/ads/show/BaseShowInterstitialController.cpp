/*
 * Takes one interstitial request from the pacing checks to its finish. Show either refuses through
 * NotShown or sets `_running` and goes on to ShowThroughManager, directly or after the CRAdBreak
 * wait; the manager's callback then ends the request in OnInterstitialFinished. The time of the
 * last successful show is shared between controllers, so one screen's ad delays another's, while
 * `_running` guards a single controller.
 */
#include "VelmoraFoundation/ads/show/BaseShowInterstitialController.h"

#include <cstdlib>

#include "VelmoraFoundation/ads/FullscreenAdTracker.h"
#include "VelmoraFoundation/ads/VLMInterstitialAd.h"
#include "VelmoraFoundation/ads/show/VLMAdBreakPanel.h"
#include "VelmoraFoundation/analytics/BuiltinAnalytics.h"
#include "VelmoraFoundation/common/FrameworkClock.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "VelmoraFoundation/data/VLMData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Archive.h"

namespace VelmoraFoundation {
namespace {
// Unix seconds of the last normal close through any controller; memory only.
int64_t s_lastShown = 0;
}  // namespace

void BaseShowInterstitialController::SerializeFields(engine::Archive& a) {
    a.Field("_onFinished", _onFinished);
    a.Field("_placement", _placement);
    a.Field("_androidAdUnitId", _androidAdUnitId);
    a.Field("_iosAdUnitId", _iosAdUnitId);
    a.Field("_showAdBreakPanel", _showAdBreakPanel);
}

int64_t BaseShowInterstitialController::LastShownTimestamp() { return s_lastShown; }
void BaseShowInterstitialController::ResetForTests() { s_lastShown = 0; }

// A gap equal to the limit is enough: with an interval of 30 and a last close at 1000, a request
// at 1020 is refused (20 < 30) and one at 1030 passes. Before the first close `s_lastShown` is 0,
// so the gap is the whole Unix time.
bool BaseShowInterstitialController::ShouldShowInterstitial() const {
    const int64_t now = FrameworkClock::NowUnixSeconds();
    if (float(std::llabs(now - s_lastShown)) < float(VLMData::InterstitialIntervalInSeconds())) return false;
    if (VLMData::IsFirstOpen()) {
        const std::optional<int64_t> firstOpen = VLMData::FirstOpenDate();
        // With no recorded date the delay is skipped and the request passes.
        if (firstOpen && std::llabs(now - *firstOpen) < VLMData::InterstitialDelayAtFirstOpenInSeconds()) return false;
    }
    return true;
}

void BaseShowInterstitialController::Show() {
    if (_running) {
        engine::Log::Info("interstitial '{}': a request is running; this one is ignored", _placement);
        return;
    }
    if (_placement.empty()) engine::Log::Error("Interstitial placement is not set for {}", gameObject()->name);
    if (!ShouldShowInterstitial()) {
        NotShown();
        return;
    }
    VLMInterstitialAd& manager = VLMInterstitialAd::GetInstance(_androidAdUnitId);
    if (!manager.isAdLoaded()) {
        BuiltinAnalytics::LogWillShowInterstitialAds(false, manager.loadedAdNetwork(), _placement,
                                                     GetWillShowInterstitialAdsExtrasParameters());
        NotShown();
        return;
    }
    // Set before the hook runs, so a Show called from inside it is ignored instead of starting a
    // second ad.
    _running = true;
    OnPreAdsShowing();
    BuiltinAnalytics::LogWillShowInterstitialAds(true, manager.loadedAdNetwork(), _placement,
                                                 GetWillShowInterstitialAdsExtrasParameters());
    VLMMainThreadDispatcher* dispatcher = VLMMainThreadDispatcher::Instance();
    if (_showAdBreakPanel && !dispatcher)
        engine::Log::Warning("interstitial '{}': no dispatcher to run the ad break on; shown without it", _placement);
    if (_showAdBreakPanel && dispatcher) {
        ShowAdBreakPanel();
        dispatcher->StartCoroutine(CRAdBreak(this, _androidAdUnitId, _placement, AdBreakPopupShowTime()));
        return;
    }
    ShowThroughManager(this, _androidAdUnitId, _placement);
}

// Static, with its texts taken by value: the strings live in the coroutine's own frame and stay
// valid if the controller is destroyed during the wait.
engine::Routine BaseShowInterstitialController::CRAdBreak(engine::Ref<BaseShowInterstitialController> self,
                                                          std::string adUnitId, std::string placement, float seconds) {
    co_await engine::RealSeconds{seconds};
    // Whether the ad is still there is the manager's to answer: it fails at once if not.
    ShowThroughManager(self, adUnitId, placement);
    // The overlay goes only after the ad has been asked for. A living controller uses its virtual
    // hook, which a subclass may have overridden.
    if (BaseShowInterstitialController* controller = self.Get())
        controller->HideAdBreakPanel();
    else
        VLMAdBreakPanel::Hide();
}

void BaseShowInterstitialController::ShowThroughManager(engine::Ref<BaseShowInterstitialController> self,
                                                        const std::string& adUnitId, const std::string& placement) {
    FullscreenAdTracker::RecordFullscreenAdShown();
    VLMInterstitialAd::GetInstance(adUnitId).Show(placement, [self](bool success) {
        BaseShowInterstitialController* controller = self.Get();
        if (!controller) return;
        // Cleared first so that a listener of `_onFinished` can call Show again without being
        // ignored.
        controller->_running = false;
        controller->OnInterstitialFinished(success);
    });
}

void BaseShowInterstitialController::ShowAdBreakPanel() { VLMAdBreakPanel::Show(); }
void BaseShowInterstitialController::HideAdBreakPanel() { VLMAdBreakPanel::Hide(); }

void BaseShowInterstitialController::OnInterstitialFinished(bool success) {
    // The time is stored before `_onFinished` is raised, so a new request from a listener is
    // already paced against this ad.
    if (success)
        s_lastShown = FrameworkClock::NowUnixSeconds();
    else
        OnCannotShowAd();
    _onFinished.Invoke();
    OnPostAdsShowing();
}

// Serves requests refused before OnPreAdsShowing, hence no OnPostAdsShowing here and no `_running`
// to clear.
void BaseShowInterstitialController::NotShown() {
    _onFinished.Invoke();
    OnCannotShowAd();
}

}  // namespace VelmoraFoundation
