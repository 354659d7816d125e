// Coins and the rewarded-ad seam: the counting routines over the stored balance, the rewarded
// controller's outcomes and time-scale rule over a scripted ad service, and the stand-in ad
// over the booted main scene.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "LevelFlowFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/IRewardedAds.h"
#include "game/ads/RewardedAdsStandIn.h"
#include "game/ads/ShowRewardedController.h"
#include "game/ui/CoinHolder.h"

using namespace gametest;

namespace {

// Runs the coin routines as coroutines on a real label. The callback sets done, which ends the
// loop in Count, so a test that counts more than once has to clear done and callbacks before each
// run.
class CoinHolderTest : public GameTest {
protected:
    // The label and the holder share one bare node, and coinText is wired by hand because no menu
    // prefab is loaded here.
    CoinHolderTest() {
        engine::RectTransform* node = engine::CreateUiObject("Coins");
        text = node->gameObject()->AddComponent<engine::Text>();
        holder = node->gameObject()->AddComponent<CoinHolder>();
        holder->coinText = text;
    }
    // Every label change until the routine's callback, then the label it ends on.
    std::vector<std::string> Count(engine::Routine routine) {
        std::vector<std::string> shown;
        // Notes a label only when it differs from the last one noted, so a value that stays up for
        // several frames appears once.
        auto note = [&] {
            if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
        };
        // Emptied so that the label left by an earlier run cannot pass for the first value. The
        // expected lists hold no empty string, so the routine must write its first value inside
        // StartCoroutine, before any frame.
        text->text = "";
        holder->StartCoroutine(std::move(routine));
        note();
        // The limit of 600 frames is ten seconds of test time, which keeps a routine that never
        // calls back from hanging the test.
        for (int i = 0; i < 600 && !done; ++i) {
            Frame();
            note();
        }
        return shown;
    }
    // Both ends are included: 1000 to 850 by -10 gives 16 values. The sign of the step picks the
    // comparison, and a step of zero would loop forever when from is not below to.
    static std::vector<std::string> Steps(int from, int to, int step) {
        std::vector<std::string> values;
        for (int v = from; step > 0 ? v <= to : v >= to; v += step) values.push_back(std::to_string(v));
        return values;
    }

    engine::Text* text = nullptr;
    CoinHolder* holder = nullptr;
    int callbacks = 0;
    bool done = false;
    std::function<void()> callback = [this] {
        ++callbacks;
        done = true;
    };
};

TEST_F(CoinHolderTest, CountsTheLabelInTensAfterStoringTheNewBalance) {
    struct Case {
        int balance, value;
        bool increase;
        std::vector<std::string> shown;
    };
    std::vector<std::string> up150 = Steps(1000, 1150, 10);
    // 1155 is not a whole number of tens from 1000, so the count runs 1000, 1010 and so on to 1150
    // and then ends on the exact balance.
    std::vector<std::string> up155 = up150;
    up155.push_back("1155");
    const Case cases[] = {
        {1000, 150, true, up150},  // 16 values; the stored balance is the last of them
        {1000, 155, true, up155},
        {1000, 150, false, Steps(1000, 850, -10)},
        {0, 5, true, {"0", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balance << (c.increase ? " + " : " - ") << c.value);
        engine::PlayerPrefs::SetInt("coin", c.balance);
        callbacks = 0;
        done = false;
        const int expected = c.increase ? c.balance + c.value : c.balance - c.value;
        engine::Routine routine = c.increase ? holder->IncreaseCoin(c.value, callback) : holder->DecreaseCoin(c.value, callback);
        // Checked after the routine is built but before it is started. The call itself must store
        // the balance, so a count that is cut short cannot lose coins.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("coin"), expected) << "stored before the label moves";
        const double started = engine::Time::unscaledTime();
        EXPECT_EQ(Count(std::move(routine)), c.shown);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(text->text, std::to_string(expected));
        // 0.5 / value seconds (at least a frame) per step of ten, then the half-second pause.
        const double step = std::max(DT, 0.5 / c.value);
        // The division drops the remainder: 150 gives 16 steps, about 0.27 s plus the pause, while
        // 5 gives a single step, 0.1 s plus the pause. Two frames of slack absorb the rounding to
        // whole frames.
        EXPECT_NEAR(engine::Time::unscaledTime() - started, (c.value / 10 + 1) * step + 0.5, 2 * DT);
    }
}

TEST_F(CoinHolderTest, RefusedChangesStoreNothingAndCallBackAtOnce) {
    struct Case {
        int value;
        bool increase;
    };
    // With 100 coins stored, 101 is one more than can be paid. Zero and negative amounts are
    // refused in both directions, so a negative increase cannot act as a hidden payment.
    const Case cases[] = {{101, false}, {0, false}, {-20, false}, {0, true}, {-20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.increase ? "+" : "-") << c.value);
        engine::PlayerPrefs::SetInt("coin", 100);
        callbacks = 0;
        engine::LogCapture log;
        engine::Routine routine = c.increase ? holder->IncreaseCoin(c.value, callback) : holder->DecreaseCoin(c.value, callback);
        // The callback has already run inside the call, before the returned routine is started.
        EXPECT_EQ(callbacks, 1) << "before any frame";
        holder->StartCoroutine(std::move(routine));
        // 40 frames are about 0.67 s, longer than the half-second pause of a normal count, so a
        // second callback from the refused routine would show up here.
        Frames(40);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("coin"), 100);
        EXPECT_TRUE(log.Contains("refused"));
    }
}

TEST_F(CoinHolderTest, SumsSaturateAndAnotherTypeReadsAsZero) {
    // Adding 100 would pass the largest int by 95. The stored sum stops at INT_MAX instead of
    // wrapping to a negative balance.
    engine::PlayerPrefs::SetInt("coin", INT_MAX - 5);
    std::vector<std::string> shown = Count(holder->IncreaseCoin(100, callback));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("coin"), INT_MAX);
    EXPECT_EQ(shown.back(), std::to_string(INT_MAX));
    // Parsed as 64-bit, so a label above INT_MAX would fail the comparison instead of throwing. No
    // step of ten may overshoot the capped balance.
    for (const std::string& s : shown) EXPECT_LE(std::stoll(s), (long long)INT_MAX);

    // The text looks like a number but is not parsed. A key of another type counts as zero coins
    // and is logged.
    engine::PlayerPrefs::SetString("coin", "5000");
    engine::LogCapture log;
    EXPECT_EQ(CoinHolder::Balance(), 0);
    EXPECT_TRUE(log.Contains("not stored as an integer"));
    holder->GetCoin();
    EXPECT_EQ(text->text, "0");
}

// A rewarded service whose outcome the test chooses.
class ScriptedAds : public IRewardedAds {
public:
    bool available = true;
    bool failAtOnce = false;
    int shows = 0;
    std::function<void()> failed;
    std::function<void(bool)> closed;

    bool IsAdAvailable() const override { return available; }
    // Keeps both callbacks instead of answering, so the test can fire them later, or fire an old
    // one after a newer request.
    void Show(const std::string&, std::function<void()> onFailedToShow, std::function<void(bool)> onClosed) override {
        ++shows;
        failed = std::move(onFailedToShow);
        closed = std::move(onClosed);
        // Called only after both callbacks are stored, and before Show returns, so the controller
        // has to cope with a failure that arrives in the middle of its own request.
        if (failAtOnce) failed();
    }
};

class RewardedControllerTest : public GameTest {
protected:
    RewardedControllerTest() : registration(RewardedAds::Install(ads)) {
        controller = engine::GameObject::Create("Rewarded")->AddComponent<ShowRewardedController>();
        controller->placement = "unlock_gun";
        controller->onRewardedAdsNotAvailable.AddListener([this] { events.push_back("not available"); });
        controller->onRewardedAdsStart.AddListener([this] { events.push_back("start"); });
        controller->onRewardedAdsFailedToShow.AddListener([this] { events.push_back("failed"); });
        controller->onClosed.AddListener([this](bool reward) { events.push_back(reward ? "closed true" : "closed false"); });
        // Half speed rather than 1, so that restoring the earlier scale can be told apart from
        // simply resetting it to normal.
        engine::Time::SetTimeScale(0.5f);
    }
    ~RewardedControllerTest() override { engine::Time::SetTimeScale(1); }

    ScriptedAds ads;
    // Declared after ads on purpose: members are built in order and destroyed in reverse, so the
    // service exists before it is installed and outlives its registration.
    engine::ServiceRegistration registration;
    ShowRewardedController* controller = nullptr;
    std::vector<std::string> events;
};

TEST_F(RewardedControllerTest, EachOutcomeRaisesOneEventAndTheClockStandsStillOnlyWhileTheAdRuns) {
    struct Case {
        const char* name;
        bool available, failAtOnce;
        std::function<void(ScriptedAds&)> outcome;
        std::vector<std::string> events;
        bool cantShow;
    };
    // An ad closed without a reward ends as "failed", not as "closed false", so listeners of
    // onClosed hear only of a reward. An ad that fails at once raises no "start", and cantshowAds
    // ends true in every case but the reward.
    const Case cases[] = {
        {"reward", true, false, [](ScriptedAds& a) { a.closed(true); }, {"start", "closed true"}, false},
        {"closed early", true, false, [](ScriptedAds& a) { a.closed(false); }, {"start", "failed"}, true},
        {"failed later", true, false, [](ScriptedAds& a) { a.failed(); }, {"start", "failed"}, true},
        {"failed at once", true, true, nullptr, {"failed"}, true},
        {"no fill", false, false, nullptr, {"not available"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        ads.available = c.available;
        ads.failAtOnce = c.failAtOnce;
        controller->Show();
        // Cases without an outcome are already over when Show returns, so there is no running
        // state to look at.
        if (c.outcome) {
            EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "while the ad runs";
            EXPECT_TRUE(controller->IsRunning());
            c.outcome(ads);
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(engine::Time::timeScale(), 0.5f);
        EXPECT_EQ(controller->cantshowAds, c.cantShow);
        EXPECT_FALSE(controller->IsRunning());
    }
}

TEST_F(RewardedControllerTest, ASecondRequestDuringTheAdAndALateOutcomeChangeNothing) {
    controller->Show();
    controller->Show();
    EXPECT_EQ(ads.shows, 1) << "ignored while its own ad runs";
    // A copy, because the second accepted Show overwrites ads.closed with the callback of the new
    // ad.
    std::function<void(bool)> stale = ads.closed;

    // Its popup closes during the ad: the clock runs again, the outcome is dropped.
    controller->gameObject()->SetActive(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    stale(true);
    EXPECT_EQ(events, std::vector<std::string>{"start"});

    // Reopened: a new request; the old ad's outcome still counts for nothing.
    controller->gameObject()->SetActive(true);
    controller->Show();
    EXPECT_EQ(ads.shows, 2);
    // The old callback arrives while the second ad runs. It must neither raise an event nor end
    // that ad, so the controller has to tell its requests apart.
    stale(true);
    EXPECT_TRUE(controller->IsRunning());
    ads.closed(true);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "start", "closed true"}));
}

class RewardedStandInTest : public LevelFlowTest {
protected:
    void SetUp() override {
        Boot();
        controller = engine::GameObject::Create("Rewarded", MainScene())->AddComponent<ShowRewardedController>();
        controller->onRewardedAdsNotAvailable.AddListener([this] { outcome = "not available"; });
        controller->onRewardedAdsFailedToShow.AddListener([this] { outcome = "failed"; });
        controller->onClosed.AddListener([this](bool) { outcome = "reward"; });
    }
    void TearDown() override { RewardedAds::StandIn().mode = RewardedAdsStandIn::Mode::Grant; }

    ShowRewardedController* controller = nullptr;
    // Empty means that no event has come yet, which the check just before the ad closes depends
    // on.
    std::optional<std::string> outcome;
};

TEST_F(RewardedStandInTest, CoversTheScreenAndAnswersAsItsModeSays) {
    struct Case {
        RewardedAdsStandIn::Mode mode;
        double closesAfter;  // unscaled seconds; 0: no ad at all
        const char* outcome;
    };
    const Case cases[] = {
        {RewardedAdsStandIn::Mode::Grant, 1.5, "reward"},
        {RewardedAdsStandIn::Mode::Skip, 0.75, "failed"},
        {RewardedAdsStandIn::Mode::NoFill, 0, "not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        RewardedAds::StandIn().mode = c.mode;
        outcome.reset();
        controller->Show();
        // NoFill puts up no cover and answers inside Show, so that case goes straight to the
        // outcome.
        if (c.closesAfter > 0) {
            GameLib::BaseUIMenu* cover = GameLib::UIManager::IsSpecificUIShown(RewardedAdsStandIn::COVER);
            ASSERT_NE(cover, nullptr);
            EXPECT_EQ(cover->UILayer(), GameLib::eUILayer::Top);
            EXPECT_EQ(engine::Time::timeScale(), 0.0f);
            EXPECT_FALSE(RewardedAds::Get().IsAdAvailable()) << "one ad at a time";
            // The two waits bracket the closing time: a Grant ad is still open at 1.4 s and gone
            // by 1.6 s. They count unscaled time, since the time scale is zero meanwhile.
            Seconds(c.closesAfter - 0.1);
            EXPECT_FALSE(outcome.has_value()) << "the game clock stands still, the ad's does not";
            EXPECT_FALSE(cover->transform()->Find("Countdown")->gameObject()->GetComponent<engine::Text>()->text.empty());
            Seconds(0.2);
            EXPECT_FALSE(Shown(RewardedAdsStandIn::COVER));
        }
        EXPECT_EQ(outcome.value_or("none"), c.outcome);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

}  // namespace
