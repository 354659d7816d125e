#pragma once
// Shared setup of the ad tests: the framework fixture with a live dispatcher, the three network
// stand-ins answering without latency (scriptable per load), remote configuration from a small
// document, consent completed, and every ad manager, network manager and the tracker fresh.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "FrameworkFixture.h"
#include "VelmoraFoundation/ads/FullscreenAdTracker.h"
#include "VelmoraFoundation/ads/VLMAppOpenAd.h"
#include "VelmoraFoundation/ads/VLMInterstitialAd.h"
#include "VelmoraFoundation/ads/VLMRewardedAd.h"
#include "VelmoraFoundation/ads/networks/AdmobManager.h"
#include "VelmoraFoundation/ads/networks/MaxManager.h"
#include "VelmoraFoundation/common/VLMMainThreadDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "sdk/AdNetworkStandIn.h"
#include "sdk/AdmobStandIn.h"
#include "sdk/FullscreenAdPanel.h"
#include "sdk/MaxStandIn.h"

namespace adtest {

using sdk::ads::LoadOutcome;
constexpr LoadOutcome FILL = LoadOutcome::Fill, FAIL = LoadOutcome::Fail, SILENT = LoadOutcome::Silent;

class AdTest : public frameworktest::FrameworkTest {
protected:
    AdTest() {
        for (const char* network : {"admob", "max", "yandex"})
            Override(network, {{"latencyMs", 0}, {"countdownSeconds", 1.0}, {"fill", 1.0}, {"showFail", false}});
        ResetAds();
        engine::GameObject* object = engine::GameObject::Create("framework");
        object->AddComponent<VelmoraFoundation::VLMMainThreadDispatcher>();
        VelmoraFoundation::AnalyticsManager::Instance().Initialize();
        gameThread = std::this_thread::get_id();
    }
    ~AdTest() override {
        Settle();
        ResetAds();
        VelmoraFoundation::VelmoraAppSettingsLoader::LoadAppSettings();
        std::filesystem::remove(remoteDocument);
    }

    static void ResetAds() {
        using namespace VelmoraFoundation;
        VLMInterstitialAd::ResetForTests();
        VLMRewardedAd::ResetForTests();
        VLMAppOpenAd::ResetForTests();
        AdmobManager::Instance().ResetForTests();
        MaxManager::Instance().ResetForTests();
        sdk::max::ResetForTests();
        sdk::admob::ResetForTests();
        sdk::ads::ResetForTests();
        FullscreenAdTracker::ResetForTests();
    }

    // The framework's settings asset, as JSON text of its Android record.
    static void Units(const std::string& androidRecord) {
        auto error = VelmoraFoundation::VelmoraAppSettingsLoader::LoadAppSettingsFrom(
            R"({"AOAOnResumeEnabled": true, "androidSettings": )" + androidRecord + "}", "test settings");
        ASSERT_FALSE(error) << *error;
    }

    // Remote configuration fetched with `document`'s values, consent completed.
    void Prerequisites(const std::string& document = "{}") {
        std::ofstream(remoteDocument) << document;
        Override("remoteConfig", {{"source", remoteDocument.string()}});
        auto& firebase = VelmoraFoundation::FirebaseManager::Instance();
        firebase.InitializeFirebaseRemoteConfig({});
        firebase.Initialize(false);
        VelmoraFoundation::VLMConsentManager::Instance().CompleteConsent();
        Settle();
    }

    // One frame, after letting the stand-ins' thread post what it has.
    void Frame() {
        sdk::AnswerThread::WaitIdle();
        engine.Run(1, frameworktest::DT);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double s) { Frames(int(s / frameworktest::DT + 0.5)); }
    double Now() const { return engine::Time::realtimeSinceStartup(); }

    // The unscaled times at which `network` was asked for loads, over `seconds`.
    std::vector<double> LoadTimes(const char* network, double seconds) {
        std::vector<double> times;
        int seen = sdk::ads::LoadRequests(network);
        for (int i = 0; i < int(seconds / frameworktest::DT); ++i) {
            Frame();
            for (int now = sdk::ads::LoadRequests(network); seen < now; ++seen) times.push_back(Now());
        }
        return times;
    }

    // Lines of the Firebase sink named `name`.
    std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
        std::vector<nlohmann::ordered_json> out;
        for (auto& line : sink.Of("firebase", "event"))
            if (line["name"] == name) out.push_back(line);
        return out;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (auto& line : sink.Of("firebase", "event")) out.push_back(line["name"]);
        return out;
    }

    // Closes the ad on screen once its countdown has run.
    void WatchAndClose() {
        sdk::ads::FullscreenAdPanel* panel = sdk::ads::FullscreenAdPanel::Current();
        ASSERT_NE(panel, nullptr) << "no ad on screen";
        while (panel && !panel->CanClose()) {
            Frame();
            panel = sdk::ads::FullscreenAdPanel::Current();
        }
        ASSERT_NE(panel, nullptr);
        panel->Close();
        Frames(3);
    }

    std::thread::id gameThread;
    std::filesystem::path remoteDocument =
        std::filesystem::temp_directory_path() / ("xs-ads-rc-" + std::to_string(::getpid()) + ".json");
};

}  // namespace adtest
