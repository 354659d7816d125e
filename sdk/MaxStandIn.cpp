#include "sdk/MaxStandIn.h"

#include <map>
#include <utility>

#include "engine/core/MainThreadQueue.h"
#include "sdk/AdNetworkStandIn.h"
#include "sdk/AnswerThread.h"
#include "sdk/FullscreenAdPanel.h"

namespace sdk::max {
namespace {
constexpr const char* NETWORK = "max";

// Game thread only: everything the SDK keeps is touched where its events are raised.
struct State {
    FormatEvents events[3];
    engine::Event<> initialized;
    std::string sdkKey;
    bool initializing = false, isInitialized = false;
    int initializeCalls = 0;
    std::map<std::pair<Format, std::string>, AdInfo> ready;
    uint64_t generation = 1;  // answers of an earlier reset are dropped
};
State& S() {
    static State s;
    return s;
}

const char* FormatName(Format format) {
    switch (format) {
        case Format::Interstitial: return "Interstitial";
        case Format::Rewarded: return "Rewarded";
        default: return "App open";
    }
}

ads::NetworkBehaviour Behaviour(const char* network) { return ads::Behaviour(network); }

// Runs `answer` on the game thread after the section's latency.
// Without latency it goes straight to the queue (no wake of another thread).
template <class F>
void AnswerLater(F answer) {
    uint64_t generation = S().generation;
    auto onGameThread = [generation, answer = std::move(answer)]() mutable {
        if (generation == S().generation) answer();
    };
    int latencyMs = Behaviour(NETWORK).latencyMs;
    if (latencyMs == 0) {
        engine::PostToMainThread(std::move(onGameThread));
        return;
    }
    AnswerThread::Post(latencyMs, [onGameThread = std::move(onGameThread)]() mutable {
        engine::PostToMainThread(std::move(onGameThread));
    });
}
}  // namespace

FormatEvents& MaxSdk::Events(Format format) { return S().events[int(format)]; }
engine::Event<>& MaxSdk::OnSdkInitializedEvent() { return S().initialized; }
void MaxSdk::SetSdkKey(const std::string& key) { S().sdkKey = key; }
const std::string& MaxSdk::SdkKey() { return S().sdkKey; }
bool MaxSdk::IsInitialized() { return S().isInitialized; }

void MaxSdk::InitializeSdk() {
    ++S().initializeCalls;
    if (S().initializing || S().isInitialized) return;
    S().initializing = true;
    AnswerLater([] {
        S().initializing = false;
        S().isInitialized = true;
        S().initialized.Invoke();
    });
}

void MaxSdk::Load(Format format, const std::string& adUnitId) {
    ads::LoadOutcome outcome = ads::DecideLoad(NETWORK);
    if (outcome == ads::LoadOutcome::Silent) return;
    double revenue = Behaviour(NETWORK).ImpressionRevenue();
    AnswerLater([format, adUnitId, outcome, revenue] {
        if (outcome == ads::LoadOutcome::Fail) {
            S().ready.erase({format, adUnitId});
            Events(format).OnAdLoadFailedEvent.Invoke(adUnitId, ErrorInfo{204, "No Fill"});
            return;
        }
        AdInfo info{adUnitId, "AppLovin", "standin-max-placement-" + adUnitId, "", revenue};
        S().ready[{format, adUnitId}] = info;
        Events(format).OnAdLoadedEvent.Invoke(adUnitId, info);
    });
}

bool MaxSdk::IsReady(Format format, const std::string& adUnitId) { return S().ready.count({format, adUnitId}) > 0; }

void MaxSdk::Show(Format format, const std::string& adUnitId, const std::string& placement) {
    auto it = S().ready.find({format, adUnitId});
    AdInfo info = it != S().ready.end() ? it->second : AdInfo{adUnitId, "", "", "", 0};
    info.Placement = placement;
    if (it == S().ready.end() || Behaviour(NETWORK).showFail) {
        ErrorInfo error{-23, it == S().ready.end() ? "Ad not ready" : "Display failed"};
        if (it != S().ready.end()) S().ready.erase(it);
        Events(format).OnAdDisplayFailedEvent.Invoke(adUnitId, error, info);
        return;
    }
    S().ready.erase(it);
    uint64_t generation = S().generation;
    // The panel reports on the game thread, where MAX raises its events; a reset meanwhile
    // leaves them unheard.
    auto raise = [generation](auto event) {
        return [generation, event] {
            if (generation == S().generation) event();
        };
    };
    ads::FullscreenAdCallbacks callbacks;
    callbacks.shown = raise([format, adUnitId, info] {
        Events(format).OnAdDisplayedEvent.Invoke(adUnitId, info);
        Events(format).OnAdRevenuePaidEvent.Invoke(adUnitId, info);
    });
    if (format == Format::Rewarded)
        callbacks.rewarded = raise([adUnitId, info] {
            Events(Format::Rewarded).OnAdReceivedRewardEvent.Invoke(adUnitId, Reward{"coins", 1}, info);
        });
    callbacks.clicked = raise([format, adUnitId, info] { Events(format).OnAdClickedEvent.Invoke(adUnitId, info); });
    callbacks.closed = raise([format, adUnitId, info] { Events(format).OnAdHiddenEvent.Invoke(adUnitId, info); });
    ads::FullscreenAdPanel::Show("MAX", FormatName(format), Behaviour(NETWORK).countdownSeconds,
                                 format == Format::Rewarded, std::move(callbacks));
}

int InitializeCalls() { return S().initializeCalls; }

void ResetForTests() {
    State& s = S();
    for (FormatEvents& events : s.events) events = FormatEvents{};
    s.initialized.Clear();
    s.sdkKey.clear();
    s.initializing = s.isInitialized = false;
    s.initializeCalls = 0;
    s.ready.clear();
    ++s.generation;
}

}  // namespace sdk::max
