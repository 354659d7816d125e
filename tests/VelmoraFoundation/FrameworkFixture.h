#pragma once
// Shared setup of the framework's tests: a fresh engine on the test clock, the shipped
// resources and settings asset, preferences in memory, a sink file, stand-ins answering at
// once, and the framework's single instances back at their start values.
#include <gtest/gtest.h>

#include <string>

#include "../sdk/SinkFixture.h"
#include "VelmoraFoundation/analytics/AnalyticsManager.h"
#include "VelmoraFoundation/common/FrameworkClock.h"
#include "VelmoraFoundation/config/VelmoraAppSettingsLoader.h"
#include "VelmoraFoundation/consent/VLMConsentManager.h"
#include "VelmoraFoundation/data/VLMData.h"
#include "VelmoraFoundation/firebase/FirebaseManager.h"
#include "VelmoraFoundation/guardian/GuardManager.h"
#include "VelmoraFoundation/mmp/MMPManager.h"
#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Resources.h"
#include "sdk/AdjustStandIn.h"
#include "sdk/AnswerThread.h"
#include "sdk/RemoteConfigStandIn.h"
#include "sdk/SdkConfig.h"
#include "sdk/StandInClock.h"

namespace frameworktest {

constexpr double DT = 1.0 / 60.0;

class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest() {
        engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
        VelmoraFoundation::VelmoraAppSettingsLoader::SetResourceFolder(std::string(XENOSCAN_SOURCE_DIR) +
                                                                      "/VelmoraFoundation/Resources");
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::DeleteAll();
        QuickStandIns();
        NewRun();
    }
    ~FrameworkTest() override {
        Settle();
        sdk::SdkConfig::Reset();
        sdk::StandInClock::SetForTests(std::nullopt);
        VelmoraFoundation::FrameworkClock::SetForTests(std::nullopt);
        NewRun();
    }

    // The stand-ins answer without latency, the device has no VPN and a network.
    static void QuickStandIns() {
        sdk::SdkConfig::Reset();
        sdk::SdkConfig::SetOverrides("firebase", {{"latencyMs", 0}});
        sdk::SdkConfig::SetOverrides("remoteConfig", {{"latencyMs", 0}});
        sdk::SdkConfig::SetOverrides("adjust", {{"latencyMs", 0}});
        sdk::SdkConfig::SetOverrides("consent", {{"latencyMs", 0}, {"autoAnswerSeconds", 0}});
        sdk::SdkConfig::SetOverrides("device", {{"vpn", false}, {"reachable", true}});
    }
    static void Override(const char* section, sdk::Json values) {
        sdk::Json merged = sdk::SdkConfig::Section(section);
        merged.merge_patch(values);
        sdk::SdkConfig::SetOverrides(section, merged);
    }

    // A new process over the same preferences: every in-memory state back to the start.
    void NewRun() {
        Settle();
        using namespace VelmoraFoundation;
        FirebaseManager::Instance().ResetForTests();
        AnalyticsManager::Instance().ResetForTests();
        MMPManager::Instance().ResetForTests();
        VLMConsentManager::Instance().ResetForTests();
        GuardManager::Instance().ResetForTests();
        VLMData::ResetForTests();
        sdk::firebase::RemoteConfig::Reset();
        sdk::adjust::Adjust::ResetForTests();
    }

    // Lets every answer in flight arrive and be handed to the game thread.
    void Settle(int rounds = 8) {
        for (int i = 0; i < rounds; ++i) {
            sdk::AnswerThread::WaitIdle();
            engine.Run(1, DT);
        }
    }

    engine::Engine engine;
    SinkFile sink;
};

}  // namespace frameworktest
