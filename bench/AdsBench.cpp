// The full-screen ad managers' game-thread costs. Idle frame: a frame of the engine with the
// dispatcher (0), and with the interstitial, rewarded and app-open managers each waiting out a
// 64 s back-off after failed loads (1); allocs/frame must be 0 and the difference between the
// two is what the managers cost. Load cycle: one adapter's request, the network's fill and the
// loaded event through the dispatcher to the manager, game-thread time only (the network's
// thread is not timed): MAX answering on the game thread (0), AdMob on its own (1). Tracker:
// HasCooldownPassed from 1 and 4 threads at once, the cost of its lock.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "AllocationCounter.h"
#include "VelmoraFoundation/ads/FullscreenAdTracker.h"
#include "VelmoraFoundation/ads/VLMAppOpenAd.h"
#include "VelmoraFoundation/ads/VLMInterstitialAd.h"
#include "VelmoraFoundation/ads/VLMRewardedAd.h"
#include "VelmoraFoundation/analytics/AnalyticsManager.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"
#include "VelmoraFoundation/consent/VLMConsentManager.h"
#include "VelmoraFoundation/firebase/FirebaseManager.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/serial/Resources.h"
#include "sdk/AdNetworkStandIn.h"
#include "sdk/AnalyticsSink.h"
#include "sdk/AnswerThread.h"
#include "sdk/SdkConfig.h"

namespace {
using namespace VelmoraFoundation;
constexpr double DT = 1.0 / 60.0;

// The framework up with its dispatcher, remote configuration answered, consent given, the
// networks answering without latency, and units of one entry per format on `network`.
class Ads {
public:
    explicit Ads(const char* network) {
        engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
        for (const char* n : {"admob", "max", "yandex"}) sdk::SdkConfig::SetOverrides(n, {{"latencyMs", 0}});
        sdk::SdkConfig::SetOverrides("firebase", {{"latencyMs", 0}});
        sdk::SdkConfig::SetOverrides("remoteConfig", {{"latencyMs", 0}, {"forceOutcome", "failure"}});
        path = std::filesystem::temp_directory_path() / ("xs-bench-ads-" + std::to_string(::getpid()) + ".jsonl");
        sdk::AnalyticsSink::Open(path.string());
        std::string entry = std::string(R"({"platformUnits": [{"unitId": "default", "mediations": [{"network": ")") +
                            network + R"(", "adId": "bench"}]}]})";
        VelmoraAppSettingsLoader::LoadAppSettingsFrom(R"({"androidSettings": {"interstitialUnits": )" + entry +
                                                          R"(, "rewardedUnits": )" + entry + R"(, "appOpenUnits": )" + entry + "}}",
                                                      "bench settings");
        engine::GameObject::Create("framework")->AddComponent<VLMMainThreadDispatcher>();
        AnalyticsManager::Instance().Initialize();
        FirebaseManager::Instance().InitializeFirebaseRemoteConfig({});
        FirebaseManager::Instance().Initialize(false);
        VLMConsentManager::Instance().CompleteConsent();
        Frames(10);
    }
    ~Ads() {
        VLMInterstitialAd::ResetForTests();
        VLMRewardedAd::ResetForTests();
        VLMAppOpenAd::ResetForTests();
        sdk::AnalyticsSink::Close();
        std::filesystem::remove(path);
        sdk::SdkConfig::Reset();
        sdk::ads::ResetForTests();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            sdk::AnswerThread::WaitIdle();
            engine.Run(1, DT);
        }
    }
    engine::Engine engine;
    std::filesystem::path path;
};

void BM_IdleFrameWithManagersOnBackOff(benchmark::State& state) {
    Ads ads("Max");
    if (state.range(0)) {
        sdk::ads::ScriptLoads("max", std::vector<sdk::ads::LoadOutcome>(100, sdk::ads::LoadOutcome::Fail));
        VLMInterstitialAd::DefaultInstance().Init();
        VLMRewardedAd::DefaultInstance().Init();
        VLMAppOpenAd::DefaultInstance().Init();
        ads.Frames(int((2 + 2 + 4 + 8 + 16 + 32 + 1) / DT));  // through the back-offs up to the 64 s one
    }
    sdk::AnalyticsSink::Flush();
    uint64_t before = bench::Allocations();
    for (auto _ : state) ads.engine.Step(DT);
    state.counters["allocs/frame"] = double(bench::Allocations() - before) / double(state.iterations());
}
// 3000 frames stay inside the 64 s wait.
BENCHMARK(BM_IdleFrameWithManagersOnBackOff)->Arg(0)->Arg(1)->Iterations(3000);

void BM_LoadCycle(benchmark::State& state) {
    Ads ads(state.range(0) ? "Admob" : "Max");
    VLMInterstitialAd& manager = VLMInterstitialAd::DefaultInstance();
    manager.Init();
    ads.Frames(10);  // the network started, the first ad loaded
    std::shared_ptr<IInterstitialAdAdapter> adapter = manager.adapters().at(0);
    int loaded = 0;
    adapter->OnAdLoaded.Add([&loaded](IInterstitialAdAdapter*) { ++loaded; });
    int n = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        adapter->LoadAd();
        auto requested = std::chrono::steady_clock::now();
        sdk::AnswerThread::WaitIdle();  // the network fills, on its thread
        auto answered = std::chrono::steady_clock::now();
        engine::MainThreadQueue::Instance().Drain();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>((requested - start) + (end - answered)).count());
        if (++n % 1024 == 0) sdk::AnalyticsSink::Flush();
    }
    if (loaded != n) state.SkipWithError("a load did not come back");
}
BENCHMARK(BM_LoadCycle)->Arg(0)->Arg(1)->UseManualTime();

void BM_HasCooldownPassed(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(FullscreenAdTracker::HasCooldownPassed(15));
}
BENCHMARK(BM_HasCooldownPassed)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace
