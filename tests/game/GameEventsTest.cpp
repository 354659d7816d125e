#include <gtest/gtest.h>

#include "../sdk/SinkFixture.h"
#include "VelmoraFoundation/analytics/AnalyticsManager.h"
#include "VelmoraFoundation/firebase/FirebaseManager.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Resources.h"
#include "game/analytics/AdjustManager.h"
#include "game/analytics/GameAnalytics.h"
#include "game/analytics/GameTracking.h"
#include "sdk/AdjustStandIn.h"
#include "sdk/AnswerThread.h"
#include "sdk/SdkConfig.h"

namespace {
// Firebase started and Adjust running, with the main scene's Adjust tokens.
class GameEventsThreads : public ::testing::Test {
protected:
    GameEventsThreads() {
        engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
        // Set before Initialize so that the answers of the start come without delay.
        sdk::SdkConfig::SetOverrides("firebase", {{"latencyMs", 0}});
        VelmoraFoundation::FirebaseManager::Instance().ResetForTests();
        VelmoraFoundation::FirebaseManager::Instance().Initialize(false);
        // Each round lets the answer thread finish and then runs one frame, in which the engine
        // can take up the answer. Repeating it gives a start with several answers in a row time to
        // complete before any event is sent.
        for (int i = 0; i < 4; ++i) {
            sdk::AnswerThread::WaitIdle();
            engine.Run(1);
        }
        sdk::adjust::Adjust::InitSdk({});
        adjust = engine::GameObject::Create("AdjustManager")->AddComponent<AdjustManager>();
        adjust->LevelStartEventToken = "s1lsta";
        adjust->LevelPassedEventToken = "s1lpas";
        adjust->LevelFailedEventToken = "s1lfai";
    }
    // These services are global and outlive the fixture, so their state and the latency override
    // would otherwise leak into the next test.
    ~GameEventsThreads() override {
        sdk::adjust::Adjust::ResetForTests();
        VelmoraFoundation::FirebaseManager::Instance().ResetForTests();
        sdk::SdkConfig::Reset();
    }
    std::vector<nlohmann::ordered_json> Events(const std::string& name) {
        std::vector<nlohmann::ordered_json> out;
        for (auto& line : sink.Of("firebase", "event"))
            if (line["name"] == name) out.push_back(line);
        return out;
    }
    engine::Engine engine;
    SinkFile sink;
    AdjustManager* adjust = nullptr;
};
}  // namespace

TEST_F(GameEventsThreads, LevelStartFromTheMenuAndFromTheFirstTouch) {
    // The start of the services may already have written lines, so positions are counted from
    // here.
    size_t before = sink.Lines().size();
    GameAnalytics::LogLevelStart(2, 1, 4);          // saved level 2, step 1 (from 0)
    GameTracking::Instance().TrackingStartLevel(3, 2);  // the same, from 1
    auto lines = sink.Lines();
    ASSERT_GE(lines.size(), before + 3);
    EXPECT_EQ(lines[before]["kind"], "user_property");  // "last_level" before the event
    EXPECT_EQ(lines[before]["name"], "last_level");
    EXPECT_EQ(lines[before]["value"], "2.1");
    auto starts = Events("level_start");
    ASSERT_EQ(starts.size(), 2u);
    // The two senders describe the same step differently: GameAnalytics joins its numbers from 0
    // into the text "2.1", GameTracking sends 3 and 2 as separate numbers from 1.
    EXPECT_EQ(starts[0]["params"], (nlohmann::ordered_json{{"level", "2.1"}, {"totalAlien", 4}}));
    EXPECT_EQ(starts[1]["params"], (nlohmann::ordered_json{{"level", 3}, {"step", 2}}));
    std::vector<std::string> tokens;
    for (auto& e : sink.Of("adjust", "event")) tokens.push_back(e["name"]);
    EXPECT_EQ(tokens, (std::vector<std::string>{GameAnalytics::ADJUST_ET_LEVEL_START, "s1lsta"}));
}

TEST_F(GameEventsThreads, AWinSendsTwoPassedEventsAndThreeAdjustEvents) {
    // Called first, so its lines come first: entry 0 of the Firebase events and entries 0 and 1 of
    // the Adjust events. The last entry of each list belongs to LogLevelPassed.
    GameTracking::Instance().TrackingEndGameResult(1, 1, 12.5f, true);
    GameAnalytics::LogLevelPassed(0, 0, 3);
    auto passed = Events("level_passed");
    ASSERT_EQ(passed.size(), 2u);
    // Firebase keeps the play time as a number, whereas Adjust gets it as the text "12.5" below.
    // 12.5 is exact in binary, so plain equality works.
    EXPECT_TRUE(passed[0]["params"]["playTime"].is_number_float());
    EXPECT_EQ(passed[0]["params"]["playTime"], 12.5);
    EXPECT_EQ(passed[1]["params"]["level"], "0.0");
    auto adjustEvents = sink.Of("adjust", "event");
    ASSERT_EQ(adjustEvents.size(), 3u);
    EXPECT_EQ(adjustEvents[0]["name"], "s1lpas");
    // The same token is sent twice, first bare and then with parameters.
    EXPECT_TRUE(adjustEvents[0]["params"].empty());
    EXPECT_EQ(adjustEvents[1]["name"], "s1lpas");
    EXPECT_EQ(adjustEvents[1]["params"], (nlohmann::ordered_json{{"level", "1"}, {"step", "1"}, {"playTime", "12.5"}}));
    EXPECT_EQ(adjustEvents[2]["name"], GameAnalytics::ADJUST_ET_LEVEL_PASSED);
}

TEST_F(GameEventsThreads, LossAndButtons) {
    GameAnalytics::LogLevelFailed(0, 2, 2);  // lost after zapping 2 of 4
    // BoolText writes a capitalised "False", which becomes part of the button name.
    GameAnalytics::LogButtonClick("setting_popup", std::string("button_sound_") + GameAnalytics::BoolText(false));
    EXPECT_EQ(Events("level_failed")[0]["params"]["totalAlien"], 2);
    EXPECT_EQ(Events("button_click")[0]["params"], (nlohmann::ordered_json{{"screen_name", "setting_popup"}, {"name", "button_sound_False"}}));
}

TEST_F(GameEventsThreads, BlankTokensAreReportedAndNothingIsSent) {
    // Two spaces rather than an empty string, so a token of nothing but whitespace has to count as
    // blank too.
    adjust->LevelFailedEventToken = "  ";
    engine::LogCapture log;
    GameTracking::Instance().TrackingEndGameResult(1, 1, 1.0f, false);
    EXPECT_TRUE(log.Contains("Enter Level Failed Event Token"));
    EXPECT_TRUE(log.Contains("Enter Event Token"));  // the form with parameters checks too
    EXPECT_TRUE(sink.Of("adjust", "event").empty());
    // A blank Adjust token holds back the Adjust events alone; Firebase still gets its one event.
    EXPECT_EQ(Events("level_failed").size(), 1u);
}
