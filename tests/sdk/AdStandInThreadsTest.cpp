// The ad networks' stand-ins: their settings, the full-screen panel and where each network
// answers (AdMob on its own thread, MAX and Yandex on the game thread).
#include <gmock/gmock.h>

#include <thread>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/serial/Resources.h"
#include "engine/ui/EventSystem.h"
#include "sdk/AdNetworkStandIn.h"
#include "sdk/AdmobStandIn.h"
#include "sdk/AnswerThread.h"
#include "sdk/FullscreenAdPanel.h"
#include "sdk/MaxStandIn.h"
#include "sdk/SdkConfig.h"
#include "sdk/YandexStandIn.h"

namespace {
using sdk::ads::FullscreenAdPanel;
// One frame at 60 per second. The tests turn seconds into frame counts with it.
constexpr double DT = 1.0 / 60.0;

// Gives each test a running engine and networks that answer without delay. Configuration and
// network state are static and outlive a test, so they are reset on both sides of it.
class AdStandInThreads : public ::testing::Test {
protected:
    AdStandInThreads() {
        engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
        sdk::SdkConfig::Reset();
        // Zero latency lets a few frames deliver the answers, and the two-second countdown is
        // short enough to step through. The overrides come after the reset, which would otherwise
        // discard them.
        for (const char* network : {"admob", "max", "yandex"})
            sdk::SdkConfig::SetOverrides(network, {{"latencyMs", 0}, {"countdownSeconds", 2.0}});
        sdk::ads::ResetForTests();
        sdk::max::ResetForTests();
    }
    ~AdStandInThreads() override {
        // Lets outstanding answers arrive before the state they use is reset. The engine is a
        // member, so it is still alive while this body runs.
        Settle();
        sdk::max::ResetForTests();
        sdk::SdkConfig::Reset();
    }
    // Waits for the answer thread, then runs a frame so that answers meant for the game thread are
    // delivered. The rounds repeat because a frame may start work that needs another wait and
    // another frame.
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            sdk::AnswerThread::WaitIdle();
            engine.Run(1, DT);
        }
    }
    engine::Engine engine;
};
}  // namespace

TEST(AdStandInSettings, EachNetworkHasItsSectionWithFractionsWhereFractionsBelong) {
    sdk::SdkConfig::Reset();
    engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
    // A returned value is an error message, so false means the overrides were accepted.
    EXPECT_FALSE(sdk::SdkConfig::ApplyOverrides(
        R"({"admob": {"fill": 0.25, "ecpm": 1.5, "countdownSeconds": 0.5}, "max": {"showFail": true}, "yandex": {"latencyMs": 10}})",
        "overrides"));
    sdk::ads::NetworkBehaviour admob = sdk::ads::Behaviour("admob");
    // 0.25, 1.5 and 0.5 are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(admob.fill, 0.25);
    EXPECT_EQ(admob.ecpm, 1.5);
    EXPECT_EQ(admob.countdownSeconds, 0.5);
    EXPECT_TRUE(sdk::ads::Behaviour("max").showFail);
    EXPECT_EQ(sdk::ads::Behaviour("yandex").latencyMs, 10);
    // Latency is counted in whole milliseconds, so the fraction accepted for the countdown is
    // refused here, and the error names both section and key.
    auto error = sdk::SdkConfig::ApplyOverrides(R"({"max": {"latencyMs": 0.5}})", "overrides");
    ASSERT_TRUE(error);
    EXPECT_THAT(*error, ::testing::HasSubstr("max.latencyMs"));
    EXPECT_TRUE(sdk::ads::Behaviour("max").showFail);  // the refused file changed nothing
    sdk::SdkConfig::Reset();
}

TEST_F(AdStandInThreads, PanelCountsDownInRealTimeSwallowsTouchesThenCloses) {
    std::vector<std::string> heard;
    // Makes one callback per event name. The callbacks keep a reference to the list, which
    // therefore has to outlive the panel.
    auto note = [&heard](const char* what) { return [&heard, what] { heard.push_back(what); }; };
    // Stops scaled game time, so the countdown can only finish if it runs on unscaled time.
    engine::Time::SetTimeScale(0);
    FullscreenAdPanel::Show("MAX", "Rewarded", 2.0, true, {note("shown"), note("rewarded"), note("clicked"), note("closed")});
    FullscreenAdPanel* panel = FullscreenAdPanel::Current();
    ASSERT_NE(panel, nullptr);
    engine.Run(1, DT);

    // Everything on the screen under the panel is out of reach; the ad's body is a click.
    engine::GameObject* corner = engine::EventSystem::Raycast({2, 2});
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->name, "Backdrop");
    engine::Vector2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
    EXPECT_EQ(engine::EventSystem::Raycast(centre)->name, "Creative");
    panel->Click();
    panel->Close();  // too early: nothing
    // About 114 frames, which with the one above makes roughly 1.9 of the 2 seconds: still too
    // early to close. The ten frames below bring it to nearly 2.1.
    engine.Run(int(1.9 / DT), DT);
    EXPECT_FALSE(panel->CanClose());
    engine.Run(10, DT);
    ASSERT_TRUE(panel->CanClose());
    engine::GameObject* top = engine::EventSystem::Raycast({engine::Screen::width() - 30.0f, engine::Screen::height() - 40.0f});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->name, "Close");
    panel->Close();
    // A second close before the next frame must not report "closed" again.
    panel->Close();
    engine.Run(1, DT);
    // The time scale is static, so it is restored before the checks below.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(FullscreenAdPanel::Current(), nullptr);
    // The order shows that the click did not close the panel and that the reward came after it.
    // The single "closed" covers the early attempt and the repeated one.
    EXPECT_THAT(heard, ::testing::ElementsAre("shown", "clicked", "rewarded", "closed"));
}

TEST_F(AdStandInThreads, AdmobAnswersOnItsOwnThreadMaxAndYandexOnTheGameThread) {
    const std::thread::id game = std::this_thread::get_id();
    std::vector<std::pair<std::string, bool>> answers;  // network, on the game thread
    // AdMob's callback appends from its own thread while the others append from the game thread,
    // so the list needs a lock.
    std::mutex mutex;
    auto note = [&](const char* network) {
        std::lock_guard lock(mutex);
        answers.push_back({network, std::this_thread::get_id() == game});
    };
    // Outcomes are used up in the order of the loads: the first is filled, the second gets no
    // answer at all.
    sdk::ads::ScriptLoads("admob", {sdk::ads::LoadOutcome::Fill, sdk::ads::LoadOutcome::Silent});
    sdk::admob::FullScreenAd::Load(sdk::admob::FullScreenFormat::Interstitial, "a", {},
                                   [&](std::shared_ptr<sdk::admob::FullScreenAd> ad, auto) {
                                       EXPECT_NE(ad, nullptr);
                                       note("admob");
                                   });
    sdk::admob::FullScreenAd::Load(sdk::admob::FullScreenFormat::Interstitial, "a", {},
                                   [&](auto, auto) { note("never"); });
    // The handler is attached before the load, so the scripted failure cannot be missed.
    sdk::max::MaxSdk::Events(sdk::max::Format::Interstitial).OnAdLoadFailedEvent.Add(
        [&](const std::string&, const sdk::max::ErrorInfo&) { note("max"); });
    sdk::ads::ScriptLoads("max", {sdk::ads::LoadOutcome::Fail});
    sdk::max::MaxSdk::Load(sdk::max::Format::Interstitial, "m");
    // Held here until the test ends, so the loader outlives its pending answer.
    auto loader = std::make_shared<sdk::yandex::AppOpenAdLoader>();
    loader->OnAdLoaded.Add([&](std::shared_ptr<sdk::yandex::AppOpenAd>) { note("yandex"); });
    loader->LoadAd({"y"});
    Settle();
    // The threads may finish in either order, so the answers are sorted by network name. A "never"
    // entry would make a fourth element and fail the match.
    std::sort(answers.begin(), answers.end());
    EXPECT_THAT(answers, ::testing::ElementsAre(std::pair<std::string, bool>{"admob", false},
                                                std::pair<std::string, bool>{"max", true},
                                                std::pair<std::string, bool>{"yandex", true}));
    // The load that was never answered still counts as a request.
    EXPECT_EQ(sdk::ads::LoadRequests("admob"), 2);
}
