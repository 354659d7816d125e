// The show controllers over the MAX stand-in (game-thread answers) and the AdMob one (its own
// thread): interstitial pacing and the ad break, the app-open conditions, the framework's
// rewarded request and the app-open-or-interstitial choice.
#include <gmock/gmock.h>

#include "AdFixture.h"
#include "VelmoraFoundation/ads/show/BaseShowAOAInterstitialController.h"
#include "VelmoraFoundation/ads/show/BaseShowAoaController.h"
#include "VelmoraFoundation/ads/show/BaseShowInterstitialController.h"
#include "VelmoraFoundation/ads/show/BaseShowRewardedController.h"
#include "VelmoraFoundation/ads/show/VLMAdBreakPanel.h"
#include "VelmoraFoundation/consent/IConsentAdapter.h"
#include "engine/input/Screen.h"

using namespace VelmoraFoundation;
using namespace adtest;

namespace {

// Splits a request's end into two counts: finished follows the _onFinished listener, cannotShow
// the OnCannotShowAd hook. A request with nothing loaded raises both.
class TestInterstitial : public BaseShowInterstitialController {
public:
    int finished = 0, cannotShow = 0;
    void Awake() override {
        _placement = "level_end";
        _onFinished.AddListener([this] { ++finished; });
    }
    // Opens the protected end-of-ad step to the tests, so a close can be recorded at a chosen
    // clock time with no ad on screen. It raises _onFinished too, so a call also adds one to
    // finished.
    void CloseWith(bool success) { OnInterstitialFinished(success); }

protected:
    void OnPreAdsShowing() override {}
    void OnPostAdsShowing() override {}
    void OnCannotShowAd() override { ++cannotShow; }
};

class TestAppOpen : public BaseShowAoaController {
public:
    int closed = 0;
    void Awake() override {
        _placement = "resume";
        _onAdClosed.AddListener([this] { ++closed; });
    }
};

// Keeps one ordered list rather than counters, so a test can check the order of the outcomes and
// that nothing else was raised. "no internet" comes from an overridden hook, the other entries
// from listeners.
class TestRewarded : public BaseShowRewardedController {
public:
    std::vector<std::string> heard;
    void Awake() override {
        _placement = "double_coins";
        _onRewardedAdsNotAvailable.AddListener([this] { heard.push_back("not available"); });
        _onRewardedAdsStart.AddListener([this] { heard.push_back("start"); });
        _onRewardedAdsFailedToShow.AddListener([this] { heard.push_back("failed"); });
        _onRewardedAdsClosed.AddListener([this](bool r) { heard.push_back(r ? "closed true" : "closed false"); });
    }

protected:
    void OnPreAdsShowing() override {}
    void OnPostAdsShowing() override {}
    void OnNoInternetConnection() override { heard.push_back("no internet"); }
};

class TestAoaOrInterstitial : public BaseShowAOAInterstitialController {
public:
    int closed = 0;
    void Awake() override {
        _placement = "resume";
        _useInterstitialOnAndroid = true;
        _onAdClosed.AddListener([this] { ++closed; });
    }
};

// A consent step that never ends: the dialogue stays open.
class OpenConsent : public IConsentAdapter {
public:
    void StartConsentProgress() override {}
};

class AdShowThreads : public AdTest {
protected:
    void SetUp() override {
        Units(R"({"interstitialUnits": {"platformUnits": [{"unitId": "default", "mediations": [{"network": "Max", "adId": "in"}]}]},
                  "rewardedUnits": {"platformUnits": [{"unitId": "default", "mediations": [{"network": "Max", "adId": "rw"}]}]},
                  "appOpenUnits": {"platformUnits": [{"unitId": "default", "mediations": [{"network": "Admob", "adId": "ao"}]}]}})");
        // Pacing state is static and outlives a controller, so it is cleared before a test as well
        // as after it.
        BaseShowInterstitialController::ResetForTests();
        FrameworkClock::SetForTests(START);
        Prerequisites();
    }
    // A failed ASSERT leaves a test body early, past its own SetTimeScale(1). Restoring the scale
    // here keeps a held clock from reaching the next test.
    void TearDown() override {
        BaseShowInterstitialController::ResetForTests();
        engine::Time::SetTimeScale(1);
    }
    // Settle runs the frames in which the load answers arrive, so the checks must follow it. A
    // failed ASSERT returns from this helper alone, and the calling test goes on.
    void LoadAll() {
        VLMInterstitialAd::DefaultInstance().Init();
        VLMRewardedAd::DefaultInstance().Init();
        VLMAppOpenAd::DefaultInstance().Init();
        Settle();
        ASSERT_TRUE(VLMInterstitialAd::DefaultInstance().isAdLoaded());
        ASSERT_TRUE(VLMRewardedAd::DefaultInstance().isAdLoaded());
        ASSERT_TRUE(VLMAppOpenAd::DefaultInstance().isAdLoaded());
    }
    // Awake has run by the time AddComponent returns, so the listeners are in place and a test may
    // call Show on the next line.
    template <class T>
    T* Make(const char* name = "screen") {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    static std::string ShownFormat() {
        auto* panel = sdk::ads::FullscreenAdPanel::Current();
        return panel ? panel->gameObject()->name : "";
    }
    // Gives one entry per logged event, in log order, so ElementsAre on the result checks how many
    // requests were logged as well as what they found.
    std::vector<std::string> HasAdsOf(const std::string& event) const {
        std::vector<std::string> out;
        for (auto& line : Events(event)) out.push_back(line["params"]["has_ads"]);
        return out;
    }

    static constexpr int64_t START = 1'800'000'000;
};

}  // namespace

TEST_F(AdShowThreads, InterstitialPacingByIntervalAndFirstOpenDelay) {
    struct Case {
        const char* what;
        bool firstOpen;
        int64_t sinceFirstOpen;
        int64_t sinceLastClose;  // -1: none this run
        bool lastCloseShown;     // false: the last request failed to show
        bool expected;
    };
    // Two separate gates. The 60 s delay counts only on the first launch: the first case is at age
    // 0 and still passes. The 15 s interval counts only after a close that showed an ad. Both
    // limits are inclusive: 59 and 14 are refused, 60 and 15 pass.
    for (const Case& c : std::vector<Case>{
             {"a later launch, at once", false, 0, -1, true, true},
             {"the first launch, 59 s after the first open", true, 59, -1, true, false},
             {"the first launch, 60 s after the first open", true, 60, -1, true, true},
             {"14 s after a close", false, 0, 14, true, false},
             {"15 s after a close", false, 0, 15, true, true},
             {"1 s after a failed show", false, 0, 1, false, true},
         }) {
        SCOPED_TRACE(c.what);
        BaseShowInterstitialController::ResetForTests();
        auto* controller = Make<TestInterstitial>();
        const int64_t now = FrameworkClock::NowUnixSeconds();
        VLMData::SetFirstOpenDate(now - c.sinceFirstOpen);
        VLMData::SetIsFirstOpen(c.firstOpen);
        if (c.sinceLastClose >= 0) {
            // The clock goes back so that the close is stamped in the past, then returns to START.
            // For 14 the stamp is 1'799'999'986, and the age at the check is 14.
            FrameworkClock::SetForTests(START - c.sinceLastClose);
            controller->CloseWith(c.lastCloseShown);
            FrameworkClock::SetForTests(START);
        }
        EXPECT_EQ(controller->ShouldShowInterstitial(), c.expected);
        engine::Destroy(controller->gameObject());
    }
}

TEST_F(AdShowThreads, TheAdBreakRunsOnRealTimeThenShowsAndHidesInOneStepWhateverBecomesOfTheScreen) {
    LoadAll();
    for (const char* screen : {"stays", "deactivated", "destroyed"}) {
        SCOPED_TRACE(screen);
        BaseShowInterstitialController::ResetForTests();
        auto* controller = Make<TestInterstitial>();
        // The raw pointer dangles once the "destroyed" pass has removed the screen; the Ref then
        // gives null, which the check after the ad relies on.
        engine::Ref<TestInterstitial> ref = controller;
        engine::Time::SetTimeScale(0);  // the break is on real time
        const double start = Now();
        controller->Show();
        ASSERT_NE(VLMAdBreakPanel::Instance(), nullptr);
        EXPECT_TRUE(VLMAdBreakPanel::Instance()->gameObject()->activeSelf());
        // Must leave no trace: finished is still 1 after the ad, and the three passes log three
        // will_show_interstitial events, not six.
        controller->Show();  // a second tap while the break runs
        Seconds(0.3);
        if (std::string(screen) == "deactivated") controller->gameObject()->SetActive(false);
        if (std::string(screen) == "destroyed") engine::Destroy(controller->gameObject());
        // The check runs before every frame, so the ad may start no earlier than the frame that
        // hides the overlay, and the checks after the loop demand that it has started by then. The
        // 2 s limit turns an overlay that never hides into a failure instead of an endless loop.
        while (VLMAdBreakPanel::Instance()->gameObject()->activeSelf() && Now() - start < 2) {
            EXPECT_FALSE(VLMInterstitialAd::DefaultInstance().isShowing()) << "the ad comes with the overlay's hiding";
            Frame();
        }
        // Measured from the first Show: 0.3 s passed before the loop, so about 0.4 s is spent in
        // it. The margin leaves room for whole frames.
        EXPECT_NEAR(Now() - start, 0.7, 0.02);
        EXPECT_TRUE(VLMInterstitialAd::DefaultInstance().isShowing());
        EXPECT_TRUE(FullscreenAdTracker::isFullscreenAdShowing());
        Frames(2);
        EXPECT_THAT(ShownFormat(), ::testing::HasSubstr("Interstitial"));
        WatchAndClose();
        EXPECT_FALSE(VLMAdBreakPanel::Instance()->gameObject()->activeSelf());
        if (TestInterstitial* live = ref.Get()) {
            EXPECT_EQ(live->finished, 1);
            EXPECT_EQ(live->cannotShow, 0);
            EXPECT_GT(BaseShowInterstitialController::LastShownTimestamp(), 0) << "a normal close starts the interval";
            engine::Destroy(live->gameObject());
        }
        engine::Time::SetTimeScale(1);
        Settle();  // the next ad loads
    }
    EXPECT_THAT(HasAdsOf("will_show_interstitial"), ::testing::ElementsAre("True", "True", "True"));
}

TEST_F(AdShowThreads, AnInterstitialNotLoadedOrPacedFinishesAtOnce) {
    auto* controller = Make<TestInterstitial>();
    controller->Show();  // nothing loaded
    EXPECT_EQ(controller->finished, 1);
    EXPECT_EQ(controller->cannotShow, 1);
    LoadAll();
    controller->CloseWith(true);  // as if one had just closed: the interval runs
    controller->Show();
    // One from the request with nothing loaded, one from CloseWith, one from the paced request. A
    // caller waiting on _onFinished goes on in each case.
    EXPECT_EQ(controller->finished, 3);
    EXPECT_EQ(VLMAdBreakPanel::Instance(), nullptr);
    EXPECT_THAT(HasAdsOf("will_show_interstitial"), ::testing::ElementsAre("False")) << "a paced request asks nothing";
}

TEST_F(AdShowThreads, TheOverlayKeepsTheOrientationOfItsCreation) {
    engine::Screen::SetSize(1920, 1080);
    VLMAdBreakPanel::Show();
    ASSERT_NE(VLMAdBreakPanel::Instance(), nullptr);
    VLMAdBreakPanel* first = VLMAdBreakPanel::Instance();
    EXPECT_EQ(first->gameObject()->name, "VLMAdBreakLandscape");
    VLMAdBreakPanel::Hide();
    EXPECT_FALSE(first->gameObject()->activeSelf());
    engine::Screen::SetSize(1080, 1920);
    VLMAdBreakPanel::Show();
    // Hide only deactivates the object, so the next Show finds the landscape overlay and reuses
    // it, although the screen is now 1080 x 1920.
    EXPECT_EQ(VLMAdBreakPanel::Instance(), first);
    EXPECT_TRUE(first->gameObject()->activeSelf());
}

TEST_F(AdShowThreads, AppOpenNeedsTheCooldownEligibilityAndNoConsentDialogue) {
    LoadAll();
    struct Case {
        const char* what;
        double sinceClose;
        bool consentOpen, vpn, shown;
    };
    // The cooldown ends somewhere between 1 s and 3 s after a close. The consent and VPN cases
    // also wait 3 s, so the cooldown can't be what refuses them.
    for (const Case& c : std::vector<Case>{
             {"1 s after an interstitial closed", 1, false, false, false},
             {"3 s after", 3, false, false, true},
             {"while the consent dialogue is open", 3, true, false, false},
             {"on a VPN", 3, false, true, false},
         }) {
        SCOPED_TRACE(c.what);
        NewRun();
        FrameworkClock::SetForTests(START);
        if (c.vpn) Override("device", {{"vpn", true}});
        if (c.consentOpen) {
            std::vector<std::unique_ptr<IConsentAdapter>> chain;
            chain.push_back(std::make_unique<OpenConsent>());
            VLMConsentManager::Instance().SetAdaptersForTests(std::move(chain));
            VLMConsentManager::Instance().StartConsentProgressInternal();
        }
        FullscreenAdTracker::RecordFullscreenAdShown();
        FullscreenAdTracker::RecordFullscreenAdClosed();
        Seconds(c.sinceClose);
        auto* controller = Make<TestAppOpen>();
        controller->ShowIfAvailable();
        Frames(2);
        EXPECT_EQ(VLMAppOpenAd::DefaultInstance().isShowing(), c.shown);
        EXPECT_EQ(controller->closed, c.shown ? 0 : 1) << "raised at once when nothing is shown";
        if (c.shown) {
            WatchAndClose();
            EXPECT_EQ(controller->closed, 1);
        }
        Override("device", {{"vpn", false}});
        Settle();
    }
}

TEST_F(AdShowThreads, TheFrameworksRewardedRequestHasOneOutcome) {
    LoadAll();
    auto* controller = Make<TestRewarded>();
    controller->Show();
    controller->Show();  // a double tap
    WatchAndClose();
    Settle();
    EXPECT_THAT(controller->heard, ::testing::ElementsAre("start", "closed true"));

    controller->heard.clear();
    Override("device", {{"reachable", false}});
    controller->Show();
    EXPECT_THAT(controller->heard, ::testing::ElementsAre("not available", "no internet"));
    // One event for the first show and one for the offline request; the double tap logs nothing.
    // The second is "True" because Settle let the next ad load, so the refusal comes from the
    // connection and not from a missing ad.
    EXPECT_THAT(HasAdsOf("will_show_rewarded"), ::testing::ElementsAre("True", "True"));
    EXPECT_FALSE(VLMRewardedAd::DefaultInstance().isShowing());
}

TEST_F(AdShowThreads, AttributedUsersGetAnInterstitialInPlaceOfTheAppOpenAd) {
    LoadAll();
    FrameworkClock::SetForTests(START + 100);  // past the cooldown of the loads' records
    for (UserType type : {UserType::Paid, UserType::Organic}) {
        VLMData::SetUserType(type);
        auto* controller = Make<TestAoaOrInterstitial>();
        controller->ShowIfAvailable();
        Frames(2);
        EXPECT_THAT(ShownFormat(), ::testing::HasSubstr(type == UserType::Paid ? "Interstitial" : "App open"));
        WatchAndClose();
        EXPECT_EQ(controller->closed, 1);
        // Puts 100 s between the Paid pass's close and the Organic pass's request, so no pacing
        // from the first ad can hold back the second.
        FrameworkClock::SetForTests(START + 200);
        Settle();
    }
}
