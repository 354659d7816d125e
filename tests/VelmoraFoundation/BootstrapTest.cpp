/*
 * Starts the framework as a game would, by adding VelmoraSDK to an object and running one frame,
 * then checks what start-up leaves in VLMData, the managers and the dispatcher. Launch and Quit
 * bracket one process run: Quit resets the single instances but leaves the preferences, so the
 * next Launch acts as a later start. The clock has to be set before Launch, which takes the
 * first-open date from it.
 */
#include "FrameworkFixture.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "VelmoraFoundation/common/VelmoraSDK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace VelmoraFoundation;
using frameworktest::FrameworkTest;

namespace {
class BootstrapThreads : public FrameworkTest {
protected:
    // A launch: the framework object made, one frame run; returns it.
    engine::GameObject* Launch() {
        auto* object = engine::GameObject::Create("VelmoraSDK");
        object->AddComponent<VelmoraSDK>();
        engine.Run(1, frameworktest::DT);
        return object;
    }
    // Ends the run: the framework object goes, every single instance starts over.
    void Quit(engine::GameObject* object) {
        engine::Destroy(object);
        engine.Run(1, frameworktest::DT);
        NewRun();
    }
};
}  // namespace

TEST_F(BootstrapThreads, FirstOpenIsRecordedOnceAndTrueForThatRunOnly) {
    FrameworkClock::SetForTests(1'700'000'000);
    engine::GameObject* object = Launch();
    EXPECT_NE(object->GetComponent<VLMMainThreadDispatcher>(), nullptr);
    EXPECT_EQ(VLMMainThreadDispatcher::Instance(), object->GetComponent<VLMMainThreadDispatcher>());
    EXPECT_TRUE(VLMData::IsFirstOpen());
    EXPECT_EQ(VLMData::FirstOpenDate(), 1'700'000'000);
    EXPECT_TRUE(AnalyticsManager::Instance().IsInitialized());
    // Either state passes, since the consent answer comes from another thread and may or may not
    // have arrived within the one frame.
    EXPECT_TRUE(VLMConsentManager::Instance().IsConsentInProgress() || VLMConsentManager::Instance().IsConsentCompleted());
    Quit(object);

    // One day (86,400 s) later: the stored date must stay at the first launch's value.
    FrameworkClock::SetForTests(1'700'086'400);
    object = Launch();
    EXPECT_FALSE(VLMData::IsFirstOpen());
    EXPECT_EQ(VLMData::FirstOpenDate(), 1'700'000'000);
    // A second framework object in the same run starts nothing.
    auto* again = engine::GameObject::Create("again");
    again->AddComponent<VelmoraSDK>();
    EXPECT_EQ(again->GetComponent<VLMMainThreadDispatcher>(), nullptr);
}

TEST_F(BootstrapThreads, AMalformedFirstOpenDateIsKeptAsideAndReadAsAbsent) {
    // The date is stored as a number of seconds, so this text can't be read; the launch then
    // counts as a first open and writes a new date.
    engine::PlayerPrefs::SetString("vlm_first_open_date", "2024-01-01");
    FrameworkClock::SetForTests(1'700'000'000);
    engine::LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("vlm_first_open_date.rejected"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("vlm_first_open_date.rejected"), "2024-01-01");
    EXPECT_TRUE(VLMData::IsFirstOpen());
    EXPECT_EQ(VLMData::FirstOpenDate(), 1'700'000'000);
}
