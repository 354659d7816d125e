/*
 * Simulates app-open ads from load to dismissal. LoadAd settles the outcome at once but reports it
 * later through the main-thread queue, handing a new AppOpenAd to the OnAdLoaded handlers. Show
 * then opens a fullscreen panel whose reports become the ad's events. Loader and ad must both be
 * owned by a shared_ptr, because their callbacks hold weak pointers and do nothing when these are
 * empty.
 */
#include "sdk/YandexStandIn.h"

#include <cstdio>

#include "engine/core/MainThreadQueue.h"
#include "sdk/AdNetworkStandIn.h"
#include "sdk/AnswerThread.h"
#include "sdk/FullscreenAdPanel.h"

namespace sdk::yandex {
namespace {
constexpr const char* NETWORK = "yandex";
}  // namespace

void AppOpenAdLoader::LoadAd(const AdRequestConfiguration& configuration) {
    ads::LoadOutcome outcome = ads::DecideLoad(NETWORK);
    // A silent outcome raises neither event, so the caller gets no answer to this load.
    if (outcome == ads::LoadOutcome::Silent) return;
    std::weak_ptr<AppOpenAdLoader> self = weak_from_this();
    std::string adUnitId = configuration.AdUnitId;
    auto answer = [self, adUnitId, outcome] {
        std::shared_ptr<AppOpenAdLoader> loader = self.lock();
        // The loader was dropped while the answer was on its way, so nobody is told.
        if (!loader) return;
        if (outcome == ads::LoadOutcome::Fail)
            loader->OnAdFailedToLoad.Invoke(AdFailureEventArgs{"Ad request completed successfully, but there are no ads available."});
        else
            loader->OnAdLoaded.Invoke(std::make_shared<AppOpenAd>(adUnitId));
    };
    // On the game thread after the latency; without one straight through the queue.
    int latencyMs = ads::Behaviour(NETWORK).latencyMs;
    if (latencyMs == 0) {
        engine::PostToMainThread(std::move(answer));
        return;
    }
    AnswerThread::Post(latencyMs, [answer = std::move(answer)] { engine::PostToMainThread(answer); });
}

void AppOpenAd::Show() {
    // A refusal through showFail leaves _shown false, so a later Show of the same ad can still
    // succeed.
    if (_shown || _destroyed || ads::Behaviour(NETWORK).showFail) {
        OnAdFailedToShow.Invoke(AdFailureEventArgs{_shown || _destroyed ? "The ad was already shown." : "The ad failed to show."});
        return;
    }
    // Set before the panel opens, so a handler that calls Show again is refused.
    _shown = true;
    ads::NetworkBehaviour behaviour = ads::Behaviour(NETWORK);
    char revenue[64];
    // Six decimals as quoted text: 0.004 becomes "0.004000". YandexAdImpressionData::Parse refuses
    // a bare number here.
    std::snprintf(revenue, sizeof revenue, "%.6f", behaviour.ImpressionRevenue());
    std::string raw = std::string("{\"revenue_USD\": \"") + revenue + "\", \"currency\": \"USD\", \"ad_unit_id\": \"" +
                      _adUnitId + "\"}";
    // The panel may outlive this ad object (an adapter that drops it mid-show): its reports
    // then go nowhere. A report keeps the ad alive while its handlers run.
    std::weak_ptr<AppOpenAd> self = weak_from_this();
    auto raise = [self](auto event) {
        return [self, event] {
            if (std::shared_ptr<AppOpenAd> ad = self.lock()) event(*ad);
        };
    };
    ads::FullscreenAdCallbacks callbacks;
    callbacks.shown = raise([raw](AppOpenAd& ad) {
        ad.OnAdShown.Invoke();
        ad.OnAdImpression.Invoke(ImpressionData{raw});
    });
    callbacks.clicked = raise([](AppOpenAd& ad) { ad.OnAdClicked.Invoke(); });
    callbacks.closed = raise([](AppOpenAd& ad) { ad.OnAdDismissed.Invoke(); });
    ads::FullscreenAdPanel::Show("Yandex", "App open", behaviour.countdownSeconds, false, std::move(callbacks));
}

// Does not close an open panel; its later reports find the events without handlers. The flag makes
// a later Show fail.
void AppOpenAd::Destroy() {
    _destroyed = true;
    OnAdShown.Clear();
    OnAdDismissed.Clear();
    OnAdClicked.Clear();
    OnAdFailedToShow.Clear();
    OnAdImpression.Clear();
}


}  // namespace sdk::yandex
