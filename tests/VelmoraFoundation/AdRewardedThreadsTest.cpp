// The rewarded manager's reward rule: a reward belongs to the show it arrives in, up to the
// close's handling one frame after the close event. MAX raises its events on the game thread;
// here they are raised as MAX would, from the main-thread queue, at chosen frames.
#include <gmock/gmock.h>

#include "AdFixture.h"
#include "engine/core/MainThreadQueue.h"

using namespace VelmoraFoundation;
using namespace adtest;

namespace {
const std::string UNIT = "rw";

class AdRewardedThreads : public AdTest {
protected:
    void SetUp() override {
        Units(R"({"rewardedUnits": {"platformUnits": [{"unitId": "default", "mediations": [{"network": "Max", "adId": "rw"}]}]}})");
        // The panel's own countdown never ends here: the test raises the events itself.
        Override("max", {{"countdownSeconds", 1000.0}});
        Prerequisites();
        ad().Init();
        Settle();
        ASSERT_TRUE(ad().isAdLoaded());
    }
    static VLMRewardedAd& ad() { return VLMRewardedAd::DefaultInstance(); }
    static sdk::max::FormatEvents& Max() { return sdk::max::MaxSdk::Events(sdk::max::Format::Rewarded); }

    // Raised in the next frame's drain, where MAX's game-thread events arrive.
    static void RewardNextFrame() {
        engine::PostToMainThread([] { Max().OnAdReceivedRewardEvent.Invoke(UNIT, sdk::max::Reward{"coins", 1}, sdk::max::AdInfo{UNIT}); });
    }
    static void CloseNextFrame() {
        engine::PostToMainThread([] { Max().OnAdHiddenEvent.Invoke(UNIT, sdk::max::AdInfo{UNIT}); });
    }

    // Shows once; the callbacks note what they heard ("failed", "closed true", "closed false").
    static void ShowAndRecord(std::vector<std::string>& heard) {
        ad().Show("double_coins", [&heard] { heard.push_back("failed"); },
                  [&heard](bool rewarded) { heard.push_back(rewarded ? "closed true" : "closed false"); });
    }
};
}  // namespace

TEST_F(AdRewardedThreads, RewardCountsUntilTheCloseIsHandledThenBelongsToNoShow) {
    struct Case {
        const char* when;
        std::vector<int> rewardFrames;  // frames after the show; the close comes at frame 3
        bool rewardBeforeCloseInFrame3;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {"a frame before the close", {2}, false, "closed true"},
             {"in the close's frame, before it", {}, true, "closed true"},
             {"in the close's frame, after it", {3}, false, "closed true"},
             {"a frame after the close", {4}, false, "closed true"},
             {"two frames after the close", {5}, false, "closed false"},
             {"no reward", {}, false, "closed false"},
         }) {
        SCOPED_TRACE(c.when);
        Settle();
        ASSERT_TRUE(ad().isAdLoaded());
        std::vector<std::string> heard;
        ShowAndRecord(heard);
        ASSERT_TRUE(ad().isShowing());
        for (int frame = 1; frame <= 6; ++frame) {
            if (frame == 3) {
                if (c.rewardBeforeCloseInFrame3) RewardNextFrame();
                CloseNextFrame();
            }
            for (int f : c.rewardFrames)
                if (f == frame) RewardNextFrame();
            Frame();
        }
        EXPECT_THAT(heard, ::testing::ElementsAre(c.expected));
        EXPECT_FALSE(ad().isShowing());
        EXPECT_FALSE(FullscreenAdTracker::isFullscreenAdShowing());
        // The ad panel is still up (its own close never came): take it down unheard.
        if (auto* panel = sdk::ads::FullscreenAdPanel::Current()) engine::Destroy(panel->gameObject());
    }
}

TEST_F(AdRewardedThreads, LateRewardIsDroppedAndTheNextShowStartsUnrewarded) {
    std::vector<std::string> heard;
    ShowAndRecord(heard);
    CloseNextFrame();
    Frames(3);
    RewardNextFrame();  // long after the close: logged and dropped
    Frames(1);
    if (auto* panel = sdk::ads::FullscreenAdPanel::Current()) engine::Destroy(panel->gameObject());
    Settle();
    ShowAndRecord(heard);
    CloseNextFrame();
    Frames(3);
    EXPECT_THAT(heard, ::testing::ElementsAre("closed false", "closed false"));
}

TEST_F(AdRewardedThreads, DoubleTapAndRepeatedEventsGiveOneOutcomePerShow) {
    std::vector<std::string> heard;
    ShowAndRecord(heard);
    ShowAndRecord(heard);  // the second tap hears at once; the first show goes on
    EXPECT_THAT(heard, ::testing::ElementsAre("failed"));
    RewardNextFrame();
    RewardNextFrame();
    CloseNextFrame();
    CloseNextFrame();
    Frames(4);
    EXPECT_THAT(heard, ::testing::ElementsAre("failed", "closed true"));
}

TEST_F(AdRewardedThreads, TheStandInGrantsTheRewardAtTheCountdownsEnd) {
    Override("max", {{"countdownSeconds", 0.5}});
    std::vector<std::string> heard;
    engine::Time::SetTimeScale(0);  // the ad counts down in real time while the game is held
    ShowAndRecord(heard);
    WatchAndClose();
    engine::Time::SetTimeScale(1);
    EXPECT_THAT(heard, ::testing::ElementsAre("closed true"));
    EXPECT_EQ(Events("rewarded_show_success").size(), 1u);
}
