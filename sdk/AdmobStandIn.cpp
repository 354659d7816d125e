/*
 * Simulates the load and show cycle of a full-screen ad, with latency, outcome and revenue taken
 * from the "admob" behaviour section. Load settles the result at call time and posts it to the
 * answer thread. Show opens the panel on the game thread and turns each panel callback into a
 * post, so the ad's handlers run on the answer thread. An ad can be shown once; a Show after that,
 * or after Destroy, goes to the failure handler.
 */
#include "sdk/AdmobStandIn.h"

#include <atomic>
#include <cmath>

#include "sdk/AdNetworkStandIn.h"
#include "sdk/AnswerThread.h"
#include "sdk/FullscreenAdPanel.h"

namespace sdk::admob {
namespace {
constexpr const char* NETWORK = "admob";
std::atomic<int> s_initializeCalls{0};

const char* FormatName(FullScreenFormat format) {
    switch (format) {
        case FullScreenFormat::Interstitial: return "Interstitial";
        case FullScreenFormat::Rewarded: return "Rewarded";
        default: return "App open";
    }
}

// Runs `event` on the network's thread, as the library raises its events.
void Raise(std::function<void()> event) { AnswerThread::Post(0, std::move(event)); }
}  // namespace

void MobileAds::Initialize(std::function<void()> done) {
    ++s_initializeCalls;
    AnswerThread::Post(ads::Behaviour(NETWORK).latencyMs, std::move(done));
}

void FullScreenAd::Load(FullScreenFormat format, const std::string& adUnitId, const AdRequest&, LoadDone done) {
    ads::NetworkBehaviour behaviour = ads::Behaviour(NETWORK);
    ads::LoadOutcome outcome = ads::DecideLoad(NETWORK);
    // A silent outcome drops `done` uncalled, so a caller that must go on needs a timeout of its
    // own.
    if (outcome == ads::LoadOutcome::Silent) return;
    AnswerThread::Post(behaviour.latencyMs, [format, adUnitId, outcome, done = std::move(done)] {
        if (outcome == ads::LoadOutcome::Fail) {
            done(nullptr, AdError{"No fill."});
            return;
        }
        ResponseInfo info{AdapterResponseInfo{"AdMob Network", "standin-admob-source-" + adUnitId}};
        done(std::make_shared<FullScreenAd>(format, adUnitId, std::move(info)), std::nullopt);
    });
}

void FullScreenAd::Show(std::function<void(const Reward&)> onReward) {
    // The handlers are copied here, on the game thread, where the adapter set them.
    auto failed = OnAdFullScreenContentFailed;
    if (_shown || _destroyed) {
        if (failed) Raise([failed] { failed(AdError{"The ad has already been shown or destroyed."}); });
        return;
    }
    // Set before the failure check, so a failed show uses up the ad as well.
    _shown = true;
    ads::NetworkBehaviour behaviour = ads::Behaviour(NETWORK);
    if (behaviour.showFail) {
        if (failed) Raise([failed] { failed(AdError{"The ad failed to show."}); });
        return;
    }
    auto impression = OnAdImpressionRecorded;
    auto paid = OnAdPaid;
    auto clicked = OnAdClicked;
    auto closed = OnAdFullScreenContentClosed;
    // Revenue of 0.0025 becomes 2500 micros; rounding keeps a product just under a whole number
    // from losing a micro.
    int64_t micros = std::llround(behaviour.ImpressionRevenue() * 1'000'000);
    ads::FullscreenAdCallbacks callbacks;
    // One post carries both events, so the paid event follows its impression with nothing in
    // between.
    callbacks.shown = [impression, paid, micros] {
        Raise([impression, paid, micros] {
            if (impression) impression();
            if (paid) paid(AdValue{micros, "USD"});
        });
    };
    if (_format == FullScreenFormat::Rewarded && onReward)
        callbacks.rewarded = [onReward] { Raise([onReward] { onReward(Reward{"coins", 1}); }); };
    callbacks.clicked = [clicked] {
        if (clicked) Raise(clicked);
    };
    callbacks.closed = [closed] {
        if (closed) Raise(closed);
    };
    ads::FullscreenAdPanel::Show("AdMob", FormatName(_format), behaviour.countdownSeconds,
                                 _format == FullScreenFormat::Rewarded, std::move(callbacks));
}

// Only blocks a later Show: a panel already open stays up, and its callbacks hold their own
// handler copies.
void FullScreenAd::Destroy() { _destroyed = true; }

int InitializeCalls() { return s_initializeCalls; }
void ResetForTests() { s_initializeCalls = 0; }

}  // namespace sdk::admob
