// The game's ad entry points over the framework and its network stand-ins: the rewarded
// controller on the framework's rewarded ads, the interstitial controller's own rule, the ads
// manager's internet watch and app-open on return, stored date-times and the older facade.
#include <gmock/gmock.h>

#include "../VelmoraFoundation/AdFixture.h"
#include "engine/core/Log.h"
#include "engine/input/AppLifecycle.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/ui/UiMethods.h"
#include "game/ads/AdsManager.h"
#include "game/ads/FrameworkRewardedAds.h"
#include "game/ads/ManagerAds.h"
#include "game/ads/SDKPlayPrefs.h"
#include "game/ads/ShowAppOpenController.h"
#include "game/ads/ShowInterstitialController.h"
#include "game/ads/ShowRewardedController.h"

using namespace VelmoraFoundation;
using namespace adtest;

namespace {

// Counts the app-open requests that reach the controller's rule.
class CountingAppOpen : public ShowAppOpenController {
public:
    // Mutable because the rule that counts is a const method.
    mutable int requests = 0;
    // Says yes to each request, so the count depends only on whether the manager asked, not on any
    // pacing in the real rule.
    bool ShouldShowAoa() const override {
        ++requests;
        return true;
    }
};

// Counts how often its object is switched on and off.
class Toggles : public engine::Component {
public:
    // Counting the switches, rather than reading the active state, shows whether a panel was shown
    // again or hidden more than once.
    int enabled = 0, disabled = 0;
    void OnEnable() override { ++enabled; }
    void OnDisable() override { ++disabled; }
};

// A scene-wired target for the interstitial's saved "onFinished" call.
class FinishedTarget : public engine::Component {
public:
    int finished = 0;
    void OnFinished() { ++finished; }
    SERIALIZE_FIELDS(FinishedTarget, engine::Component);
};
// Nothing to save: the counter is test state. The registrations below are what let an event saved
// as an object and the name "OnFinished" reach the method.
void FinishedTarget::SerializeFields(engine::Archive&) {}
REGISTER_COMPONENT(FinishedTarget);
REGISTER_UI_METHOD(FinishedTarget, OnFinished);

class AdEntryThreads : public AdTest {
protected:
    // The ad units are put in place before the two Init calls. Only rewarded and app-open units
    // are listed, so no interstitial unit is configured here.
    void SetUp() override {
        Units(R"({"rewardedUnits": {"platformUnits": [{"unitId": "default", "mediations": [{"network": "Max", "adId": "rw"}]}]},
                  "appOpenUnits": {"platformUnits": [{"unitId": "default", "mediations": [{"network": "Max", "adId": "ao"}]}]}})");
        Prerequisites();
        VLMRewardedAd::DefaultInstance().Init();
        VLMAppOpenAd::DefaultInstance().Init();
        Settle();
        engine::AppLifecycle::Reset();
    }
    // The time scale and the app lifecycle outlive a test, and the tests change both, so they are
    // put back even when an assertion ended the body early.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        engine::AppLifecycle::Reset();
    }

    // A rewarded button's controller on the framework's rewarded ads; outcomes noted in `heard`.
    ShowRewardedController* RewardedButton() {
        auto* c = engine::GameObject::Create("button")->AddComponent<ShowRewardedController>();
        c->placement = "MultiplyCoins";
        // The four listeners write to one list, so a test can compare the order and the number of
        // outcomes at once, and a second outcome for the same show would appear as an extra entry.
        c->onRewardedAdsNotAvailable.AddListener([this] { heard.push_back("not available"); });
        c->onRewardedAdsStart.AddListener([this] { heard.push_back("start"); });
        c->onRewardedAdsFailedToShow.AddListener([this] { heard.push_back("failed"); });
        c->onClosed.AddListener([this](bool r) { heard.push_back(r ? "closed true" : "closed false"); });
        return c;
    }

    FrameworkRewardedAds rewarded;
    // Declared after the service it installs. Members are destroyed in reverse order, so the
    // registration ends before `rewarded` goes.
    engine::ServiceRegistration installed = RewardedAds::Install(rewarded);
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(AdEntryThreads, TheGamesRewardedAdStopsTheClockAndHasOneOutcome) {
    struct Case {
        const char* what;
        bool internet;
        bool watchToTheEnd;  // false: closed before the reward
        std::vector<std::string> expected;
    };
    for (const Case& c : std::vector<Case>{
             {"watched", true, true, {"start", "closed true"}},
             {"closed early", true, false, {"start", "failed"}},
             {"no internet", false, true, {"not available", "not available"}},  // nothing runs: both taps answered
         }) {
        SCOPED_TRACE(c.what);
        heard.clear();
        Override("device", {{"reachable", c.internet}});
        // A scale other than 1 shows that the earlier value is restored after the ad, not simply
        // reset to normal speed.
        engine::Time::SetTimeScale(0.5f);
        ShowRewardedController* button = RewardedButton();
        button->Show();
        button->Show();  // a double tap: ignored while its ad runs
        // Without internet no panel opens, so this block is skipped. Otherwise the clock must read
        // 0 here, and the case then either earns the reward or destroys the panel before it.
        if (auto* panel = sdk::ads::FullscreenAdPanel::Current()) {
            EXPECT_EQ(engine::Time::timeScale(), 0) << "the game stands still under the ad";
            if (c.watchToTheEnd)
                WatchAndClose();
            else
                engine::Destroy(panel->gameObject());
        }
        // A few frames let the closing panel and its callbacks finish before the outcomes are
        // compared.
        Frames(3);
        EXPECT_EQ(heard, c.expected);
        EXPECT_EQ(engine::Time::timeScale(), 0.5f);
        engine::Destroy(button->gameObject());
        Override("device", {{"reachable", true}});
        Settle();
    }
    // Of the three cases only the watched one is credited. The checks after it show that the
    // interstitial's last-shown time was written as well, in local time.
    EXPECT_EQ(Events("rewarded_ads_success").size(), 1u) << "one credited show";
    SDKPlayPrefs::DateTime written;
    ASSERT_TRUE(SDKPlayPrefs::Unpack(engine::PlayerPrefs::GetString("interstitial_last_shown"), written));
    EXPECT_TRUE(written.local);
    // The stored text is a signed number whose top bit marks local time, so a local time reads as
    // negative.
    EXPECT_EQ(engine::PlayerPrefs::GetString("interstitial_last_shown").front(), '-');
}

TEST_F(AdEntryThreads, AnInterstitialThatMayNotShowRestoresTheClockAndFinishesOnce) {
    auto* target = engine::GameObject::Create("popup")->AddComponent<FinishedTarget>();
    engine::GameObject* object = engine::GameObject::Create("next");
    // The object stays off while the saved call is added, because the controller takes its wiring
    // when it is enabled.
    object->SetActive(false);
    auto* controller = object->AddComponent<ShowInterstitialController>();
    controller->onFinished.AddCall(target->gameObject(), "OnFinished");
    object->SetActive(true);  // the wiring is taken when enabled
    VLMData::SetIsFirstOpen(true);
    // First opened just now, so no time has passed and the request falls inside the delay.
    VLMData::SetFirstOpenDate(FrameworkClock::NowUnixSeconds());  // within the first-open delay
    engine::Time::SetTimeScale(0.25f);
    controller->Show();
    // No frames run between Show and these checks, so the refusal has to call the target and
    // restore the clock before Show returns.
    EXPECT_EQ(target->finished, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.25f);
    EXPECT_TRUE(Events("show_interstitial_ads").empty()) << "a paced request reports nothing";
}

TEST_F(AdEntryThreads, AppOpenOnReturnAfterTenSecondsInTheBackground) {
    engine::GameObject* object = engine::GameObject::Create("AdsManager");
    auto* appOpen = object->AddComponent<CountingAppOpen>();
    auto* manager = object->AddComponent<AdsManager>();
    manager->showAppOpenController = appOpen;
    FrameworkClock::SetForTests(1'900'000'000);  // well past the loads' records
    // The two values sit on either side of the limit: 9 seconds must not ask, and exactly 10 must.
    for (double away : {9.0, 10.0}) {
        SCOPED_TRACE(away);
        appOpen->requests = 0;
        engine::AppLifecycle::SetPaused(true);
        Seconds(away);  // the engine's real time runs on while paused
        engine::AppLifecycle::SetPaused(false);
        EXPECT_EQ(appOpen->requests, away >= 10 ? 1 : 0);
        // Closes an ad that the return may have opened, so that the next round starts with a clear
        // screen and a fresh count.
        if (auto* panel = sdk::ads::FullscreenAdPanel::Current()) {
            (void)panel;
            WatchAndClose();
        }
        Settle();
    }
    // With the rewarded ad of the default manager on screen: no request.
    appOpen->requests = 0;
    ShowRewardedController* button = RewardedButton();
    button->Show();
    // Makes sure the ad really is up. The 11 seconds that follow are past the limit, so zero
    // requests can then only be due to the ad on screen.
    ASSERT_TRUE(VLMRewardedAd::DefaultInstance().isShowing());
    engine::AppLifecycle::SetPaused(true);
    Seconds(11);
    engine::AppLifecycle::SetPaused(false);
    EXPECT_EQ(appOpen->requests, 0);
}

TEST_F(AdEntryThreads, TheNoInternetPanelFollowsTheConnectionWithinFiveSeconds) {
    engine::GameObject* object = engine::GameObject::Create("AdsManager");
    engine::GameObject* panel = engine::GameObject::Create("NoInternetPanel", object->transform());
    // Hidden before the counter is added, so `enabled` starts at 0 and counts only what the
    // manager does.
    panel->SetActive(false);
    auto* toggles = panel->AddComponent<Toggles>();
    object->AddComponent<AdsManager>()->NoInternetPanel = panel;
    Frames(2);
    EXPECT_FALSE(panel->activeSelf());
    Override("device", {{"reachable", false}});
    // Just over one five-second check, so the change must have been noticed wherever in the
    // interval it happened.
    Seconds(5.1);
    EXPECT_TRUE(panel->activeSelf());
    // Long enough for further checks while still offline. Switching the panel on again at each of
    // them would be a mistake the active state alone could not show.
    Seconds(10);
    EXPECT_EQ(toggles->enabled, 1) << "a panel already shown is left alone";
    Override("device", {{"reachable", true}});
    Seconds(5.1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(toggles->disabled, 1);
}

TEST(SDKPlayPrefs, DateTimesAreStoredAsPackedTicksWithTheLocalBit) {
    engine::PlayerPrefs::DeleteAll();
    const SDKPlayPrefs::DateTime local{SDKPlayPrefs::UNIX_EPOCH_TICKS, true};
    SDKPlayPrefs::SetDateTime("t", local);
    // The Unix epoch is 621355968000000000 ticks. With the top bit set and read as signed, that is
    // 621355968000000000 - 9223372036854775808 = -8602016068854775808.
    EXPECT_EQ(engine::PlayerPrefs::GetString("t"), "-8602016068854775808");
    EXPECT_EQ(SDKPlayPrefs::GetDateTime("t", SDKPlayPrefs::zeroTime), local);

    const SDKPlayPrefs::DateTime fallback{42, false};
    EXPECT_EQ(SDKPlayPrefs::GetDateTime("absent", fallback), fallback);
    // Rejected here are text that is no number, trailing letters, a value beyond 64 bits, a tick
    // count one past the end of the year 9999 and a leading space. Each falls back without
    // touching the fallback's value.
    for (const char* text : {"", "yesterday", "12x", "99999999999999999999", "3155378976000000000", " 5"}) {
        SCOPED_TRACE(text);
        engine::PlayerPrefs::SetString("t", text);
        // A new capture for each text, so the count is that text's alone: one warning for a bad
        // value, none where the text has no characters.
        engine::LogCapture log;
        EXPECT_EQ(SDKPlayPrefs::GetDateTime("t", fallback), fallback);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), *text ? 1 : 0);
    }
}

TEST(ManagerAds, AnInterstitialRequestDuringTheIntervalIsAnsweredAtOnce) {
    engine::Engine engine;
    auto* ads = engine::GameObject::Create("ManagerAds")->AddComponent<ManagerAds>();
    int first = 0, second = 0;
    ads->ShowInterstitial([&first] { ++first; }, "level_end", "win", "next");
    EXPECT_EQ(first, 0) << "the facade waits for a completion";
    // The callback is held until this call, which also starts the countdown that the next request
    // runs into.
    ads->CompleteMethodInterstitial();
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(ads->interstitialIsCountingDown);
    // During the countdown the callback runs inside the call itself, with no completion needed, so
    // a caller waiting on it is not held up.
    ads->ShowInterstitial([&second] { ++second; }, "level_end", "win", "next");
    EXPECT_EQ(second, 1);
    // 960 steps of 1/60 s make 16 seconds, one more than the interval.
    engine.Run(16 * 60, 1.0 / 60);
    EXPECT_FALSE(ads->interstitialIsCountingDown) << "the interval is the remote default, 15 s";
    bool rewarded = false;
    ads->ShowRewarded([&rewarded](bool r) { rewarded = r; }, "coins", "win", "x2");
    // The result is handed on to the waiting callback, and the placement kept for the request is
    // cleared afterwards.
    ads->CompleteMethodRewardedVideo(true);
    EXPECT_TRUE(rewarded);
    EXPECT_TRUE(ads->placementAdsReward.empty());
}
