// The network adapters over their stand-ins: start-up, which thread events arrive on, unit
// filtering, empty ids, values and the revenue each network reports.
#include <gmock/gmock.h>

#include "AdFixture.h"
#include "VelmoraFoundation/ads/networks/AdmobAppOpenAd.h"
#include "VelmoraFoundation/ads/networks/AdmobInterstitialAd.h"
#include "VelmoraFoundation/ads/networks/AdmobRewardedAd.h"
#include "VelmoraFoundation/ads/networks/MaxFullscreenAd.h"
#include "VelmoraFoundation/ads/networks/YandexAdImpressionData.h"
#include "VelmoraFoundation/ads/networks/YandexAppOpenAd.h"
#include "engine/core/Log.h"

using namespace VelmoraFoundation;
using namespace adtest;
using ::testing::ElementsAre;

namespace {
// Collects the events of all watched adapters in one list, in order of arrival, so a test can
// check the order across adapters too. A handler that ran on another thread also leaves its name
// in offGameThread, which therefore has to stay empty.
class AdAdaptersThreads : public AdTest {
protected:
    void SetUp() override {
        // The ids "ai", "mi" and "ya" are the ones EachNetworkReportsItsRevenue gives its
        // adapters.
        Units(R"({"interstitialUnits": {"platformUnits": [{"unitId": "default", "mediations": [{"network": "Admob", "adId": "ai"}, {"network": "Max", "adId": "mi"}]}]},
                  "appOpenUnits": {"platformUnits": [{"unitId": "default", "mediations": [{"network": "Yandex", "adId": "ya"}]}]}})");
        Prerequisites();
    }

    // Records the thread and name of every event the adapter raises.
    template <class Adapter>
    void Watch(Adapter& adapter) {
        // The returned lambda takes the adapter pointer and whatever follows it, so one recorder
        // fits events with different signatures. It captures the fixture, which must outlive any
        // adapter still able to raise an event.
        auto note = [this](const char* name) {
            return [this, name](auto*, const auto&...) {
                events.push_back(name);
                if (std::this_thread::get_id() != gameThread) offGameThread.push_back(name);
            };
        };
        adapter.OnAdLoaded.Add(note("loaded"));
        adapter.OnAdLoadFailed.Add(note("load failed"));
        adapter.OnAdShowed.Add(note("showed"));
        adapter.OnAdShowFailed.Add(note("show failed"));
        adapter.OnAdClosed.Add(note("closed"));
        adapter.OnAdClick.Add(note("click"));
        // Adapters without a reward event skip this line at compile time, which lets one Watch
        // serve all kinds of ad.
        if constexpr (requires { adapter.OnAdRewardSuccess; }) adapter.OnAdRewardSuccess.Add(note("reward"));
    }

    std::vector<std::string> events, offGameThread;
};
}  // namespace

TEST_F(AdAdaptersThreads, AdmobStartsOnceOnTheFirstLoadAndRaisesEverythingOnTheGameThread) {
    auto adapter = std::make_shared<AdmobRewardedAd>("ar");
    Watch(*adapter);
    // Five calls in a row must end in one start-up and one load request, as the two counts below
    // check.
    for (int i = 0; i < 5; ++i) adapter->LoadAd();  // before AdMob has started
    Settle();
    EXPECT_EQ(sdk::admob::InitializeCalls(), 1);
    EXPECT_EQ(sdk::ads::LoadRequests("admob"), 1);
    ASSERT_TRUE(adapter->isLoaded());
    EXPECT_EQ(adapter->loadedAdSource(), "AdMob Network");
    EXPECT_EQ(adapter->adValue(), 0);  // AdMob gives no value at load

    adapter->Show("double_coins");
    // The panel has to be up before Current() is dereferenced on the next line.
    Frame();
    sdk::ads::FullscreenAdPanel::Current()->Click();
    WatchAndClose();
    // The reward is expected before the close, so a listener to the close event already knows
    // whether it was earned.
    EXPECT_THAT(events, ElementsAre("loaded", "showed", "click", "reward", "closed"));
    EXPECT_THAT(offGameThread, ElementsAre());
    // An eCPM is the price of a thousand impressions, so 8 / 1000 gives 0.008.
    EXPECT_DOUBLE_EQ(adapter->adValue(), 0.008);  // the paid impression's value (eCPM 8)

    // Destroy keeps the adapter, its id and its subscribers: it loads again.
    adapter->Destroy();
    EXPECT_FALSE(adapter->isLoaded());
    adapter->LoadAd();
    Settle();
    EXPECT_EQ(adapter->adId(), "ar");
    // Before this load the last entry was "closed", so "loaded" here shows that the subscribers
    // survived Destroy.
    EXPECT_EQ(events.back(), "loaded");
}

TEST_F(AdAdaptersThreads, EmptyIdsFailWithoutARequestAndAShowWithoutAnAdFails) {
    auto admob = std::make_shared<AdmobInterstitialAd>("");
    auto max = std::make_shared<MaxAppOpenAd>("");
    auto rewarded = std::make_shared<AdmobRewardedAd>("ar");
    Watch(*admob);
    Watch(*max);
    Watch(*rewarded);
    admob->LoadAd();
    max->LoadAd();
    rewarded->Show("double_coins");
    Settle();
    // Both loads are asked for before the Show, yet one "load failed" is expected after "show
    // failed": that failure is delivered later than its call. The names do not tell which adapter
    // raised which.
    EXPECT_THAT(events, ElementsAre("load failed", "show failed", "load failed"));
    EXPECT_EQ(sdk::ads::LoadRequests("admob") + sdk::ads::LoadRequests("max"), 0);
}

// Both adapters listen to the same MAX interstitial events, so each must pick out the answers for
// its own unit id. Recording adId() shows which adapter reacted, and a double subscription would
// show up as a repeated entry.
TEST_F(AdAdaptersThreads, MaxAdaptersSubscribeOnceAndHearOnlyTheirOwnUnit) {
    auto a = std::make_shared<MaxInterstitialAd>("a");
    auto b = std::make_shared<MaxInterstitialAd>("b");
    std::vector<std::string> loaded;
    a->OnAdLoaded.Add([&](IInterstitialAdAdapter* x) { loaded.push_back(x->adId()); });
    b->OnAdLoaded.Add([&](IInterstitialAdAdapter* x) { loaded.push_back(x->adId()); });
    a->LoadAd();
    a->LoadAd();  // before MAX started: the first load waits for the start-up, this one is dropped
    b->LoadAd();
    Settle();
    EXPECT_EQ(sdk::max::InitializeCalls(), 1);
    EXPECT_THAT(loaded, ElementsAre("a", "b"));
    a->LoadAd();
    Settle();
    EXPECT_THAT(loaded, ElementsAre("a", "b", "a"));  // each answer heard once
    // Raised by hand for a unit neither adapter owns; the list must stay at three entries.
    sdk::max::MaxSdk::Events(sdk::max::Format::Interstitial).OnAdLoadedEvent.Invoke("other", sdk::max::AdInfo{"other"});
    EXPECT_EQ(loaded.size(), 3u);
    EXPECT_DOUBLE_EQ(a->adValue(), 0.01);  // MAX's revenue at load (eCPM 10)
    EXPECT_EQ(a->loadedAdSourceId(), "standin-max-placement-a");
}

TEST_F(AdAdaptersThreads, EachNetworkReportsItsRevenue) {
    struct Expected {
        const char* adUnitName;
        const char* adFormat;
        const char* adSource;
        double value;  // the network's eCPM / 1000
    };
    // A template lambda, since the three adapters have unrelated types but go through the same
    // steps: load, show, close, then compare the one impression logged.
    auto check = [this]<class Adapter>(std::shared_ptr<Adapter> adapter, Expected e) {
        SCOPED_TRACE(ToName(adapter->adPlatform()));
        // Impressions from earlier rounds stay in the log, so the round is judged by the growth of
        // exactly one and by the last entry.
        size_t before = Events("ad_impression").size();
        adapter->LoadAd();
        Settle();
        adapter->Show("spot");
        Frames(2);
        WatchAndClose();
        auto impressions = Events("ad_impression");
        // Stops this round before back() could be called on an empty list. It returns from the
        // lambda alone, so the remaining networks are still checked.
        ASSERT_EQ(impressions.size(), before + 1);
        const auto& params = impressions.back()["params"];
        EXPECT_EQ(params["ad_unit_name"], e.adUnitName);
        EXPECT_EQ(params["ad_format"], e.adFormat);
        EXPECT_EQ(params["ad_source"], e.adSource);
        EXPECT_EQ(params["currency"], "USD");
        EXPECT_EQ(params["placement"], "spot");
        // Compared with a tolerance because the value is a computed fraction; Yandex's has also
        // been through text and back.
        EXPECT_NEAR(params["value"].get<double>(), e.value, 1e-9);
        EXPECT_NEAR(adapter->adValue(), e.value, 1e-9);
    };
    // The values follow from eCPMs of 8, 10 and 4 divided by 1000. Yandex is expected to report
    // "n/a" as the unit name although its adapter was built with "ya".
    check(std::make_shared<AdmobInterstitialAd>("ai"), {"ai", "interstitial", "AdMob Network", 0.008});
    check(std::make_shared<MaxInterstitialAd>("mi"), {"mi", "interstitial", "AppLovin", 0.01});
    check(std::make_shared<YandexAppOpenAd>("ya"), {"n/a", "app_open", "Yandex", 0.004});
}

TEST_F(AdAdaptersThreads, AnAdapterGoneBeforeItsNetworkAnswersIsSkipped) {
    int heard = 0;
    {
        auto admob = std::make_shared<AdmobInterstitialAd>("ai");
        auto yandex = std::make_shared<YandexAppOpenAd>("ya");
        auto max = std::make_shared<MaxRewardedAd>("mr");
        admob->OnAdLoaded.Add([&](IInterstitialAdAdapter*) { ++heard; });
        yandex->OnAdLoaded.Add([&](IAppOpenAdAdapter*) { ++heard; });
        max->OnAdLoaded.Add([&](IRewardedAdAdapter*) { ++heard; });
        // AdMob is started and settled first, so that its load sends a request while the adapter
        // still exists instead of waiting for the start-up.
        AdmobManager::Instance().Init();
        Settle();
        admob->LoadAd();
        yandex->LoadAd();
        max->LoadAd();
    }  // the adapters go while their answers are on the way
    Settle();
    EXPECT_EQ(heard, 0);
    // Shows that the silence above is not for want of asking: AdMob and Yandex did receive
    // requests. MAX was not started beforehand and is left out of the sum.
    EXPECT_EQ(sdk::ads::LoadRequests("admob") + sdk::ads::LoadRequests("yandex"), 2);
}

// Separates two outcomes: text that Parse refuses with an error, and text that parses but yields
// no revenue.
TEST(YandexAdImpressionData, RevenueOnlyForAFiniteNonNegativeNumber) {
    struct Case {
        const char* raw;
        std::optional<double> revenue;
        bool parses;
    };
    // A missing key, an empty text or a trailing letter as in "0.1x" still parses and gives no
    // revenue. An unquoted 0.5, an array or broken JSON is refused outright.
    for (const Case& c : std::vector<Case>{
             {R"({"revenue_USD": "0.004"})", 0.004, true},
             {R"({"revenue_USD": "12"})", 12.0, true},
             {R"({"revenue_USD": "abc"})", std::nullopt, true},
             {R"({"revenue_USD": "-0.5"})", std::nullopt, true},
             {R"({"revenue_USD": "inf"})", std::nullopt, true},
             {R"({"revenue_USD": "nan"})", std::nullopt, true},
             {R"({"revenue_USD": "0.1x"})", std::nullopt, true},
             {R"({"revenue_USD": ""})", std::nullopt, true},
             {R"({})", std::nullopt, true},
             {R"({"revenue_USD": 0.5})", std::nullopt, false},
             {R"([1])", std::nullopt, false},
             {"{ not json", std::nullopt, false},
         }) {
        SCOPED_TRACE(c.raw);
        std::string error;
        auto data = YandexAdImpressionData::Parse(c.raw, error);
        ASSERT_EQ(data.has_value(), c.parses) << error;
        // A refusal must say why; there is then no data to ask for revenue, so the case ends here.
        if (!data) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        // Compares optionals, so an expected nullopt is not met by a revenue of 0.
        EXPECT_EQ(data->Revenue(), c.revenue);
    }
}
