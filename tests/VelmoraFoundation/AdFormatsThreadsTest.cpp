// The full-screen format managers over the network stand-ins (AdMob answering on its own
// thread, MAX on the game thread), with loads scripted per call.
#include <gmock/gmock.h>

#include "AdFixture.h"
#include "engine/core/Log.h"

using namespace VelmoraFoundation;
using namespace adtest;
using ::testing::ElementsAre;

namespace {
// Builds a settings record with one unit in one list. `entries` is pasted between the brackets as
// it is, so several entries need their own commas, and an empty text gives a unit without
// mediations.
std::string Unit(const char* list, const std::string& unitId, const std::string& entries, bool waterfall = false) {
    return std::string(R"({")") + list + R"(": {"platformUnits": [{"unitId": ")" + unitId + R"(", "isWaterfall": )" +
           (waterfall ? "true" : "false") + R"(, "mediations": [)" + entries + "]}]}}";
}

// ChooseAdapter is run on a list of these, so it may ask an adapter for nothing beyond isLoaded()
// and adValue(). A further call there would stop this test from compiling.
struct FakeAdapter {
    bool loaded;
    double value;
    bool isLoaded() const { return loaded; }
    double adValue() const { return value; }
};

// Times of consecutive loads, as gaps from the first.
std::vector<int> Gaps(const std::vector<double>& times) {
    std::vector<int> gaps;
    // Each gap is measured from the load just before and rounded to whole seconds, which absorbs
    // the frame steps: loads at 0, 2, 6 and 14 s give 2, 4, 8. Fewer than two loads give an empty
    // list.
    for (size_t i = 1; i < times.size(); ++i) gaps.push_back(int(std::lround(times[i] - times[i - 1])));
    return gaps;
}
}  // namespace

TEST(AdChoice, HighestValueWinsEarlierOnTiesFirstWithNoValueAtOnce) {
    struct Case {
        std::vector<FakeAdapter> adapters;
        int chosen;  // -1: none
    };
    // A loaded adapter worth 0 wins outright at the head of the list: the second case takes index
    // 0 over 0.8. Further down it competes by value: in the fourth case the 0 at index 1 loses to
    // 0.2. A loaded adapter worth -2000 is not chosen even when it is alone.
    for (const Case& c : std::vector<Case>{
             {{{true, 0.5}, {true, 0.8}}, 1},
             {{{true, 0}, {true, 0.8}}, 0},
             {{{true, 0.3}, {true, 0.3}}, 0},
             {{{false, 0.9}, {true, 0}, {true, 0.2}}, 2},
             {{{false, 0}, {false, 1}}, -1},
             {{{true, -2000}}, -1},
             {{}, -1},
         }) {
        std::vector<std::shared_ptr<FakeAdapter>> list;
        for (const FakeAdapter& a : c.adapters) list.push_back(std::make_shared<FakeAdapter>(a));
        FakeAdapter* chosen = FullscreenAdSupport::ChooseAdapter(list);
        // Turns the returned pointer back into a position. A null result matches no entry and
        // leaves -1, the value the table uses for none.
        int index = -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == chosen) index = int(i);
        EXPECT_EQ(index, c.chosen) << "case with " << c.adapters.size() << " adapters, expected " << c.chosen;
    }
}

class AdFormatsThreads : public AdTest {};

TEST_F(AdFormatsThreads, ParallelInterstitialRetriesMaxWithBackOffAndLeavesAdmobUnretried) {
    Units(Unit("interstitialUnits", "default", R"({"network": "Max", "adId": "m1"}, {"network": "Admob", "adId": "a1"})"));
    Prerequisites();
    sdk::ads::ScriptLoads("max", {FAIL, FAIL, FAIL, FAIL});
    sdk::ads::ScriptLoads("admob", {FAIL, FAIL});
    VLMInterstitialAd::DefaultInstance().Init();
    // No frame may run between Init and this call: LoadTimes starts from the requests already
    // counted, so a first load made earlier would be missing from the gaps. Loads fall at 0, 2, 6
    // and 14 s; the next would be due at 30 s, outside the 16 s window.
    std::vector<double> times = LoadTimes("max", 16);
    EXPECT_THAT(Gaps(times), ElementsAre(2, 4, 8));
    // Two failures are scripted for AdMob, but one request in 16 s shows that the second was never
    // used.
    EXPECT_EQ(sdk::ads::LoadRequests("admob"), 1);
    EXPECT_FALSE(VLMInterstitialAd::DefaultInstance().isAdLoaded());
}

TEST_F(AdFormatsThreads, AppOpenRetriesAdmobWithBackOff) {
    Units(Unit("appOpenUnits", "default", R"({"network": "Admob", "adId": "a1"})"));
    Prerequisites();
    sdk::ads::ScriptLoads("admob", {FAIL, FAIL, FAIL, FILL});
    VLMAppOpenAd::DefaultInstance().Init();
    std::vector<double> times = LoadTimes("admob", 16);
    EXPECT_THAT(Gaps(times), ElementsAre(2, 4, 8));
    // The fourth load, about 14 s in, takes the scripted fill. That ends the retries and also
    // clears the failure left by the three loads before it.
    EXPECT_TRUE(VLMAppOpenAd::DefaultInstance().isAdLoaded());
    EXPECT_FALSE(VLMAppOpenAd::DefaultInstance().lastLoadFailed());
}

TEST_F(AdFormatsThreads, WaterfallSkipsAFailedSkippingEntryAndBacksOffPerPass) {
    Units(Unit("interstitialUnits", "default",
               R"({"network": "Max", "adId": "A", "skipReloadOnFailure": true}, {"network": "Max", "adId": "B"})", true));
    Prerequisites();
    // A fails, B at once; B fails: the pass wraps, A is passed over, B after 2 s; then 4 s; fills.
    sdk::ads::ScriptLoads("max", {FAIL, FAIL, FAIL, FILL});
    std::vector<std::pair<double, std::string>> requests;
    // These handlers note when answers arrive, not when loads are asked for. The fixture sets the
    // latency to 0, so the two differ by less than the 0.05 s tolerance used below.
    sdk::max::MaxSdk::Events(sdk::max::Format::Interstitial).OnAdLoadFailedEvent.Add(
        [&](const std::string& id, const sdk::max::ErrorInfo&) { requests.push_back({Now(), id}); });
    sdk::max::MaxSdk::Events(sdk::max::Format::Interstitial).OnAdLoadedEvent.Add(
        [&](const std::string& id, const sdk::max::AdInfo&) { requests.push_back({Now(), id}); });
    VLMInterstitialAd::DefaultInstance().Init();
    // The answers come at about 0, 0, 2 and 6 s, so 8 s covers all four, and the fill at 6 s means
    // no further load is due.
    Seconds(8);
    ASSERT_EQ(requests.size(), 4u);
    std::vector<std::string> ids;
    for (auto& r : requests) ids.push_back(r.second);
    EXPECT_THAT(ids, ElementsAre("A", "B", "B", "B"));
    EXPECT_NEAR(requests[1].first - requests[0].first, 0, 0.05);
    EXPECT_NEAR(requests[2].first - requests[1].first, 2, 0.05);
    EXPECT_NEAR(requests[3].first - requests[2].first, 4, 0.05);
    EXPECT_EQ(VLMInterstitialAd::DefaultInstance().loadedAdNetwork(), "AppLovin");

    // The pass count started over with the success: the next failed pass waits 2 s again.
    sdk::ads::ScriptLoads("max", {FAIL, FAIL});
    VLMInterstitialAd::DefaultInstance().Show("next", nullptr);
    auto* panel = sdk::ads::FullscreenAdPanel::Current();
    ASSERT_NE(panel, nullptr);
    while (!panel->CanClose()) Frame();
    panel->Close();  // B is loaded again at once, fails, and the wrapped pass waits 2 s
    double closedAt = Now();
    // Counting starts after Close, which has already asked for B, so that load is not in the list.
    // The one expected entry is the retry 2 s later; the wait after it would be 4 s and lies
    // beyond the 3 s window.
    std::vector<double> times = LoadTimes("max", 3);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0] - closedAt, 2, 0.05);
}

TEST_F(AdFormatsThreads, WaterfallWithoutAutoReloadStopsAtTheLastEntry) {
    Units(Unit("interstitialUnits", "default", R"({"network": "Max", "adId": "A"}, {"network": "Max", "adId": "B"})", true));
    Prerequisites();
    // The fill in third place can be reached only if the pass wraps, so exactly two requests prove
    // that it stopped after B.
    sdk::ads::ScriptLoads("max", {FAIL, FAIL, FILL});
    VLMInterstitialAd::DefaultInstance().SetAutoReloadEnabled(false);
    VLMInterstitialAd::DefaultInstance().Init();
    Seconds(10);
    EXPECT_EQ(sdk::ads::LoadRequests("max"), 2);
}

TEST_F(AdFormatsThreads, EnabledMediationsGateOnlyTheDefaultUnit) {
    std::string entries = R"({"network": "Max", "adId": "m"}, {"network": "Admob", "adId": "a"}, {"network": "Yandex", "adId": "y"})";
    Units(R"({"interstitialUnits": {"platformUnits": [{"unitId": "default", "mediations": [)" + entries +
          R"(]}, {"unitId": "other", "mediations": [)" + entries + "]}]}}");
    // The remote value is a JSON list held in a string, hence the escaped quotes inside the
    // document.
    Prerequisites(R"({"vlm_enabled_mediations": "[\"Admob\"]"})");
    engine::LogCapture log;
    VLMInterstitialAd::DefaultInstance().Init();
    VLMInterstitialAd::GetInstance("other").Init();
    Settle();
    auto platforms = [](const VLMInterstitialAd& ad) {
        std::vector<AdPlatform> out;
        for (auto& a : ad.adapters()) out.push_back(a->adPlatform());
        return out;
    };
    EXPECT_THAT(platforms(VLMInterstitialAd::DefaultInstance()), ElementsAre(AdPlatform::Admob));
    // The remote list does not apply to this unit, so Max stays. Yandex is missing for another
    // reason, the one in the log: there is no interstitial adapter for it. The others keep the
    // order of their entries.
    EXPECT_THAT(platforms(VLMInterstitialAd::GetInstance("other")), ElementsAre(AdPlatform::Max, AdPlatform::Admob));
    EXPECT_TRUE(log.Contains("no interstitial adapter for network Yandex"));
}

TEST_F(AdFormatsThreads, ShowDuringAShowIsRefusedAndTheFirstCallerStillHears) {
    Units(Unit("interstitialUnits", "default", R"({"network": "Admob", "adId": "a"})"));
    Prerequisites();
    VLMInterstitialAd& ad = VLMInterstitialAd::DefaultInstance();
    ad.Init();
    Settle();
    ASSERT_TRUE(ad.isAdLoaded());
    std::vector<std::string> heard;
    // The test plays the caller's part here: the tracker is marked as showing before Show is
    // called, and the manager has to mark it closed when the show ends.
    FullscreenAdTracker::RecordFullscreenAdShown();
    ad.Show("first", [&](bool shown) { heard.push_back(std::string("first ") + (shown ? "shown" : "not")); });
    // Lets the first show get under way, so that the second call meets a running show.
    Frames(2);
    ad.Show("second", [&](bool shown) { heard.push_back(std::string("second ") + (shown ? "shown" : "not")); });
    // The refusal reaches the second caller inside Show, before another frame. The first caller
    // hears nothing until its ad is closed.
    EXPECT_THAT(heard, ElementsAre("second not"));
    EXPECT_TRUE(FullscreenAdTracker::isFullscreenAdShowing());  // the refusal leaves the running show alone
    WatchAndClose();
    EXPECT_THAT(heard, ElementsAre("second not", "first shown"));
    EXPECT_FALSE(FullscreenAdTracker::isFullscreenAdShowing());
    EXPECT_THAT(EventNames(), ::testing::IsSupersetOf({"inter_show_success", "vlm_ad_show", "ad_impression"}));
    Settle();
    EXPECT_TRUE(ad.isAdLoaded());  // reloaded after the close
}

TEST_F(AdFormatsThreads, NothingToShowAndFailedShowsReportFailureWithTheTrackerClosed) {
    Units(Unit("rewardedUnits", "default", R"({"network": "Admob", "adId": "a"})"));
    Prerequisites();
    VLMRewardedAd& ad = VLMRewardedAd::DefaultInstance();
    ad.Init();
    Settle();
    int failed = 0, closed = 0;
    auto onFailed = [&] { ++failed; };
    auto onClosed = [&](bool) { ++closed; };
    FullscreenAdTracker::RecordFullscreenAdShown();
    // Failure is reported inside the call, and the tracker that was marked as showing just above
    // is closed again. Without that, a show that never happened would count as still on screen.
    ad.Show("", onFailed, onClosed);  // an empty placement shows nothing
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(FullscreenAdTracker::isFullscreenAdShowing());

    // Set after the ad has loaded, so the manager still finds a loaded adapter and the failure
    // comes from the network during the show.
    Override("admob", {{"showFail", true}});  // the ad is gone at show time
    FullscreenAdTracker::RecordFullscreenAdShown();
    ad.Show("double_coins", onFailed, onClosed);
    // AdMob answers on its own thread, so the failure has to be waited for, unlike the empty
    // placement above.
    Settle();
    EXPECT_EQ(failed, 2);
    // A show that fails is reported through onFailed alone; the closed callback belongs to ads
    // that were really on screen.
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(ad.isShowing());
    EXPECT_FALSE(FullscreenAdTracker::isFullscreenAdShowing());
    EXPECT_TRUE(ad.isAdLoaded());  // loaded again after the failure
}

TEST_F(AdFormatsThreads, UnknownUnitStaysDeadWithItsError) {
    Units(Unit("interstitialUnits", "default", R"({"network": "Max", "adId": "m"})"));
    Prerequisites();
    engine::LogCapture log;
    VLMInterstitialAd& ad = VLMInterstitialAd::GetInstance("nope");
    ad.Init();
    Settle();
    EXPECT_TRUE(log.Contains("Ad unit not found: nope"));
    ad.Init();
    Settle();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);  // still initialising: the second Init does nothing
    EXPECT_EQ(sdk::ads::LoadRequests("max"), 0);
    // Starts as true so that the false expected below can come only from the callback having been
    // called.
    bool result = true;
    ad.Show("next", [&](bool shown) { result = shown; });
    EXPECT_FALSE(result);
    // An empty unit id is a caller's mistake and throws at once, whereas an unknown one gives an
    // instance that never loads.
    EXPECT_THROW(VLMInterstitialAd::GetInstance(""), ArgumentError);
}

TEST_F(AdFormatsThreads, NotEligibleStartsNothing) {
    // The VPN makes this device not eligible for ads, although the settings, remote configuration
    // and consent are all in place. Init must then stop before it makes an adapter, so no load is
    // requested either.
    Override("device", {{"vpn", true}});
    Units(Unit("interstitialUnits", "default", R"({"network": "Max", "adId": "m"})"));
    Prerequisites();
    VLMInterstitialAd::DefaultInstance().Init();
    Settle();
    EXPECT_TRUE(VLMInterstitialAd::DefaultInstance().adapters().empty());
    EXPECT_EQ(sdk::ads::LoadRequests("max"), 0);
}

TEST_F(AdFormatsThreads, InitOnceButAgainAfterAUnitWithoutEntries) {
    Units(Unit("interstitialUnits", "default", ""));
    Prerequisites();
    VLMInterstitialAd& ad = VLMInterstitialAd::DefaultInstance();
    ad.Init();
    Settle();
    EXPECT_TRUE(ad.adapters().empty());
    // The first Init found a unit without entries and must not count as done, so an Init after the
    // settings change can still succeed.
    Units(Unit("interstitialUnits", "default", R"({"network": "Max", "adId": "m"})"));
    ad.Init();
    // Called with no frame in between, while the first call is still at work. A second run would
    // show up as two adapters or two loads.
    ad.Init();
    Settle();
    EXPECT_EQ(ad.adapters().size(), 1u);
    EXPECT_EQ(sdk::ads::LoadRequests("max"), 1);
}

TEST_F(AdFormatsThreads, AppOpenReloadsAfterAShowOnlyWhenTheSettingsSaySo) {
    Prerequisites();
    for (bool onResume : {true, false}) {
        SCOPED_TRACE(onResume);
        ResetAds();
        // Units() always writes AOAOnResumeEnabled as true, so this test has to supply the whole
        // settings document itself.
        auto error = VelmoraAppSettingsLoader::LoadAppSettingsFrom(
            std::string(R"({"AOAOnResumeEnabled": )") + (onResume ? "true" : "false") +
                R"(, "androidSettings": {"appOpenUnits": {"platformUnits": [{"unitId": "default", "mediations": [{"network": "Max", "adId": "m"}]}]}}})",
            "test settings");
        ASSERT_FALSE(error);
        VLMAppOpenAd& ad = VLMAppOpenAd::DefaultInstance();
        ad.Init();
        Settle();
        ASSERT_TRUE(ad.isAdLoaded());
        int finished = 0;
        ad.Show("app_open", [&] { ++finished; });
        WatchAndClose();
        EXPECT_EQ(finished, 1);
        // The first load counts as one in both rounds; the second request is the reload after the
        // close, made when the setting is on.
        EXPECT_EQ(sdk::ads::LoadRequests("max"), onResume ? 2 : 1);
    }
}

TEST_F(AdFormatsThreads, RemoteFlagsDecideWhichNetworksEachFormatGets) {
    std::string all = R"({"network": "Yandex", "adId": "y"}, {"network": "Admob", "adId": "a"}, {"network": "Max", "adId": "m"})";
    Units(R"({"interstitialUnits": {"platformUnits": [{"unitId": "default", "mediations": [)" + all +
          R"(]}]}, "rewardedUnits": {"platformUnits": [{"unitId": "default", "mediations": [)" + all +
          R"(]}]}, "appOpenUnits": {"platformUnits": [{"unitId": "default", "mediations": [)" + all + "]}]}}");
    // Both AdMob flags are off and the Yandex app-open flag is on, so every format loses AdMob and
    // app open alone gains Yandex.
    Prerequisites(R"({"admob_enabled": false, "vlm_admob_aoa_enabled": false, "vlm_yandex_aoa_enabled": true})");
    VLMInterstitialAd::DefaultInstance().Init();
    VLMRewardedAd::DefaultInstance().Init();
    VLMAppOpenAd::DefaultInstance().Init();
    Settle();
    auto platforms = [](const auto& adapters) {
        std::vector<AdPlatform> out;
        for (auto& a : adapters) out.push_back(a->adPlatform());
        return out;
    };
    EXPECT_THAT(platforms(VLMInterstitialAd::DefaultInstance().adapters()), ElementsAre(AdPlatform::Max));
    EXPECT_THAT(platforms(VLMRewardedAd::DefaultInstance().adapters()), ElementsAre(AdPlatform::Max));
    // What is left keeps the order of the entries: Yandex, then Max, with AdMob taken out from
    // between them.
    EXPECT_THAT(platforms(VLMAppOpenAd::DefaultInstance().adapters()), ElementsAre(AdPlatform::Yandex, AdPlatform::Max));
}

TEST_F(AdFormatsThreads, ANetworkThatNeverAnswersHoldsUpOnlyItsOwnAdapter) {
    Units(Unit("interstitialUnits", "default", R"({"network": "Max", "adId": "m"}, {"network": "Admob", "adId": "a"})"));
    Prerequisites();
    // The first Max load gets no answer at all, neither fill nor failure. Retries follow a
    // reported failure, so nothing sets one off here.
    sdk::ads::ScriptLoads("max", {SILENT});
    VLMInterstitialAd& ad = VLMInterstitialAd::DefaultInstance();
    ad.Init();
    Seconds(70);
    EXPECT_EQ(sdk::ads::LoadRequests("max"), 1);  // still waiting: no time-out, no retry
    // Adapters stand in the order of the settings entries: index 0 is Max, still waiting, and
    // index 1 is AdMob, which filled in the meantime.
    EXPECT_FALSE(ad.adapters()[0]->isLoaded());
    ASSERT_TRUE(ad.adapters()[1]->isLoaded());
    bool shown = false;
    // The choice passes over adapters that are not loaded, so the AdMob ad is shown although Max
    // is listed first.
    ad.Show("next", [&](bool s) { shown = s; });
    WatchAndClose();
    EXPECT_TRUE(shown);
}
