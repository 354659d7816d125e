// The adapter contract's shared pieces: the full-screen tracker, the prerequisites wait, the
// ad-id mapper, the base adapters' load reporting and event data, thread-safe subscriptions.
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "AdFixture.h"
#include "VelmoraFoundation/ads/AdIdFormatMapper.h"
#include "VelmoraFoundation/ads/AdPrerequisites.h"
#include "VelmoraFoundation/ads/BaseDisplayAdAdapters.h"
#include "VelmoraFoundation/ads/BaseFullscreenAdAdapter.h"

using namespace VelmoraFoundation;
using namespace adtest;

namespace {
// The smallest adapters: they expose the bases' operations that subclasses call.
class ProbeInterstitial final : public BaseInterstitialAdAdapter {
public:
    using BaseInterstitialAdAdapter::BaseInterstitialAdAdapter;
    AdPlatform adPlatform() const override { return AdPlatform::Max; }
    bool isLoaded() const override { return false; }
    void Destroy() override {}
    // The load has no network behind it: LoadAd marks the start and Loaded() the end, so the
    // measured time is exactly what a test lets pass between the two calls.
    void LoadAd() override { LogAdLoadStart(); }
    void Show(const std::string& placement) override { InvokeOnAdShowed(placement); }
    void Loaded() { InvokeOnAdLoaded(); }
    AdEventData Data() const { return CreateAdEventData(); }
};

// Show goes straight to Load, which reports a start and nothing more. Tests call Loaded() by hand,
// and calling it twice after one Show plays a refresh.
class ProbeBanner final : public BaseBannerAdAdapter {
public:
    using BaseBannerAdAdapter::BaseBannerAdAdapter;
    AdPlatform adPlatform() const override { return AdPlatform::Admob; }
    void Destroy() override {}
    void Show(AdPosition position) override { Load(position); }
    void Hide() override {}
    void Loaded() { InvokeOnAdLoaded(); }

protected:
    void Load(AdPosition) override { LogAdLoadStart(); }
};

class AdContractThreads : public AdTest {};
}  // namespace

TEST_F(AdContractThreads, TrackerCooldownTable) {
    // T sits half-way into a second, as the tracker keeps whole seconds.
    FrameworkClock::SetForTests(1'700'000'000);
    EXPECT_TRUE(FullscreenAdTracker::HasCooldownPassed(2));  // nothing recorded yet
    Seconds(0.5);
    FullscreenAdTracker::RecordFullscreenAdShown();  // at T
    EXPECT_FALSE(FullscreenAdTracker::HasCooldownPassed(2));
    Seconds(1);
    FullscreenAdTracker::RecordFullscreenAdClosed();  // at T+1
    // The close happens at T+1, which is 1'700'000'001.5 on the clock; the tracker keeps the whole
    // second.
    EXPECT_EQ(FullscreenAdTracker::lastFullscreenAdTimestamp(), 1'700'000'001);
    struct Row {
        double at;  // seconds after T
        bool passed;
    };
    // t is the offset from T already reached, so a row advances by the difference alone: 1.5 s to
    // reach T+2.5, then 1 s more to T+3.5.
    double t = 1;
    // T+2.5 is more than 2 s after the show but 1.5 s after the close, so false there proves that
    // the close starts the cooldown again. At T+3.5 the close is 2.5 s old and the cooldown is
    // over.
    for (Row row : {Row{2.5, false}, Row{3.5, true}}) {
        Seconds(row.at - t);
        t = row.at;
        EXPECT_EQ(FullscreenAdTracker::HasCooldownPassed(2), row.passed) << "at T+" << row.at;
    }
}

TEST_F(AdContractThreads, TrackerFromManyThreads) {
    // The threads spin on this flag until all four exist; otherwise the first could finish its
    // 2000 rounds before the last one starts, and nothing would overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&go, i] {
            while (!go) std::this_thread::yield();
            for (int n = 0; n < 2000; ++n) {
                if (i % 2) FullscreenAdTracker::RecordFullscreenAdShown();
                else FullscreenAdTracker::RecordFullscreenAdClosed();
                (void)FullscreenAdTracker::HasCooldownPassed(1);
            }
        });
    go = true;
    for (auto& thread : threads) thread.join();
    // The last record made in the race may be a show or a close. One more close after the joins
    // fixes the end state, so the check below does not depend on the interleaving.
    FullscreenAdTracker::RecordFullscreenAdClosed();
    EXPECT_FALSE(FullscreenAdTracker::isFullscreenAdShowing());
}

TEST_F(AdContractThreads, WaitForAllGivesEachStepTenSecondsAndNoFrameWhenMet) {
    auto* dispatcher = VLMMainThreadDispatcher::Instance();
    ASSERT_NE(dispatcher, nullptr);
    // Neither remote configuration nor consent ever answers.
    double start = Now();
    // Prerequisites() has not run yet, so both steps must time out. The 30 s bound in the loop
    // ends the test with a failure if the wait never finishes.
    engine::Coroutine wait = dispatcher->StartCoroutine(AdPrerequisites::WaitForAll());
    while (wait.IsRunning() && Now() - start < 30) Frame();
    EXPECT_NEAR(Now() - start, 20.0, 0.05);  // 10 s for each, not 10 s in all

    Prerequisites();
    // No Frame() comes between the start and the check, so the coroutine has to reach its end
    // inside StartCoroutine. A single yield on the way would leave it running.
    wait = dispatcher->StartCoroutine(AdPrerequisites::WaitForAll());
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(AdContractThreads, MapperLaterListWinsAndIconAudioIsNotMapped) {
    Units(R"({"appOpenUnits": {"platformUnits": [{"mediations": [{"network": "Admob", "adId": "z"}]}]},
              "bannerUnits": {"platformUnits": [{"mediations": [{"network": "Admob", "adId": "z"}]}]},
              "interstitialUnits": {"platformUnits": [{"mediations": [{"network": "Admob", "adId": "x"}, {"network": "Max", "adId": "m"}]}]},
              "rewardedUnits": {"platformUnits": [{"mediations": [{"network": "Admob", "adId": "x"}]}]},
              "iconAudioUnits": {"platformUnits": [{"mediations": [{"network": "Admob", "adId": "y"}]}]}})");
    AdIdFormatMapper admob(AdPlatform::Admob);
    // "x" is listed under interstitial and rewarded, "z" under app open and banner; the later list
    // decides both. "y" stands in the icon audio list alone, and "m" belongs to Max, so the AdMob
    // mapper knows neither.
    for (auto [id, format] : std::vector<std::pair<const char*, AdFormat>>{
             {"x", AdFormat::Rewarded}, {"z", AdFormat::Banner}, {"y", AdFormat::Unknown}, {"m", AdFormat::Unknown}, {"", AdFormat::Unknown}})
        EXPECT_EQ(admob.GetAdFormat(id), format) << id;
    EXPECT_EQ(AdIdFormatMapper(AdPlatform::Max).GetAdFormat("m"), AdFormat::Interstitial);
}

TEST_F(AdContractThreads, LoadTimeIsRealTimeAndEventDataFallsBackToEmptyTexts) {
    Prerequisites();
    auto probe = std::make_shared<ProbeInterstitial>("unit");
    EXPECT_EQ(probe->Data().placement, "");
    EXPECT_EQ(probe->Data().adSourceId, "");
    EXPECT_EQ(probe->Data().adSource, "none");
    // With the scale at 0 game time stands still while frames go on, so a loading time of 1.5 can
    // come only from the unscaled clock.
    engine::Time::SetTimeScale(0);
    probe->LoadAd();
    Seconds(1.5);
    probe->Loaded();
    // Restored before the ASSERT, which leaves the test at once on failure and would otherwise
    // keep time frozen for whatever runs next.
    engine::Time::SetTimeScale(1);
    auto loaded = Events("vlm_ad_loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_NEAR(loaded[0]["params"]["loading_time"].get<double>(), 1.5, 0.02);
    probe->Show("spot");
    EXPECT_EQ(probe->Data().placement, "spot");
}

TEST_F(AdContractThreads, BannerRefreshCountsAsANewRequestThatTookNoTime) {
    Prerequisites();
    ProbeBanner banner("b");
    banner.Show(AdPosition::Bottom);
    Seconds(1);
    banner.Loaded();
    Seconds(1);
    banner.Loaded();  // the network refreshed on its own
    auto loaded = Events("vlm_ad_loaded");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_NEAR(loaded[0]["params"]["loading_time"].get<double>(), 1, 0.02);
    EXPECT_EQ(loaded[1]["params"]["loading_time"].get<double>(), 0);
    // Show ran once, so the second request event was reported for the refresh, without a call to
    // Load.
    EXPECT_EQ(Events("vlm_ad_request").size(), 2u);
}

TEST_F(AdContractThreads, SubscriptionsFromAnyThreadWhileRaising) {
    AdAdapterEvent<int> event;
    std::atomic<int> calls{0};
    auto kept = event.Add([&](int) { ++calls; });
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            // Every subscription is removed by the thread that made it, so 2000 handlers come and
            // go while the raiser keeps invoking, and `kept` alone should be left.
            for (int n = 0; n < 500; ++n) event.Remove(event.Add([&](int) { ++calls; }));
        });
    std::thread raiser([&] {
        while (!done) event.Invoke(1);
    });
    // The order matters: the raiser is stopped after the subscribing threads have finished, so
    // that raising covers all of their adds and removes.
    for (auto& thread : threads) thread.join();
    done = true;
    raiser.join();
    // The count so far depends on timing. From zero, a single Invoke must give exactly 1; any
    // handler left behind by the race would raise it.
    calls = 0;
    event.Invoke(1);
    EXPECT_EQ(calls, 1);
    event.Remove(kept);
    event.Invoke(1);
    EXPECT_EQ(calls, 1);
}
