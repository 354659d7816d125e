#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Resources.h"
#include "sdk/AnswerThread.h"
#include "sdk/RemoteConfigStandIn.h"
#include "sdk/SdkConfig.h"

namespace RC = sdk::firebase::RemoteConfig;

namespace {
// Remote documents served on 127.0.0.1; fetches answered through the frame loop.
class RemoteConfigThreads : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(std::string(XENOSCAN_SOURCE_DIR) + "/Resources");
        // A document kept by an earlier test would spoil the check that a failed fetch stores
        // nothing.
        engine::PlayerPrefs::DeleteAll();
        RC::Reset();
        // The number is served as text and the flag as a real boolean, so that the conversions can
        // be tested from both.
        server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"admob_enabled": false, "vlm_interstitial_interval_in_seconds": "30"})", "application/json");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            res.set_content("{}", "application/json");
        });
        // Binding comes before the listener thread starts, so the port chosen by the system is
        // known before Fetch builds an address from it.
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
    }
    void TearDown() override {
        // Stopping makes the listen call return; without it the join on the next line would wait
        // forever.
        server.stop();
        listener.join();
        sdk::SdkConfig::Reset();
        RC::Reset();
        engine::PlayerPrefs::DeleteAll();
    }
    RC::FetchResult Fetch(const std::string& path, int timeoutMs = 5000) {
        sdk::SdkConfig::SetOverrides("remoteConfig", {{"source", "http://127.0.0.1:" + std::to_string(port) + path},
                                                      {"latencyMs", 0}, {"timeoutMs", timeoutMs}});
        std::optional<RC::FetchResult> result;
        RC::FetchAsync(600, [&](RC::FetchResult r) { result = r; });
        // Each round steps the game by a sixtieth of a second and sleeps for a millisecond, which
        // gives the other threads real time to work. The cap of 3000 rounds is at least 3 real
        // seconds, or 50 seconds of game time.
        for (int i = 0; i < 3000 && !result; ++i) {
            engine.Step(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(result.has_value());
        engine.Step(1.0 / 60.0);  // the kept copy is written on the game thread
        // Returns a default result if no answer came, so the caller's own checks run instead of an
        // exception ending the test.
        return result.value_or(RC::FetchResult{});
    }
    engine::Engine engine;
    httplib::Server server;
    std::thread listener;
    int port = 0;
};
}  // namespace

TEST_F(RemoteConfigThreads, AServedDocumentActivatesAndConvertsByType) {
    RC::FetchResult result = Fetch("/config");
    EXPECT_EQ(result.status, RC::LastFetchStatus::Success);
    bool activated = false;
    RC::ActivateAsync([&](bool a) { activated = a; });
    // The callback writes to a local variable, so the answer thread has to be done before that
    // variable is read.
    sdk::AnswerThread::WaitIdle();
    EXPECT_TRUE(activated);
    EXPECT_FALSE(RC::GetValue("admob_enabled").AsBool());
    EXPECT_EQ(RC::GetValue("vlm_interstitial_interval_in_seconds").AsLong(), 30);  // text converts
    EXPECT_EQ(RC::GetValue("admob_enabled").AsLong(), 0);                        // never throws
    EXPECT_FALSE(engine::PlayerPrefs::GetString("firebase.remote_config.document").empty());
}

TEST_F(RemoteConfigThreads, HttpErrorsAndTimeoutsFailNamingTheSource) {
    // /broken has plenty of time and fails through its status 500. /slow would answer correctly,
    // but only after 500 milliseconds, five times its limit of 100.
    for (auto [path, timeout] : std::vector<std::pair<std::string, int>>{{"/broken", 5000}, {"/slow", 100}}) {
        RC::FetchResult result = Fetch(path, timeout);
        EXPECT_EQ(result.status, RC::LastFetchStatus::Failure) << path;
        EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    }
    // Neither failure may leave a document in the preferences, which SetUp had emptied.
    EXPECT_TRUE(engine::PlayerPrefs::GetString("firebase.remote_config.document").empty());
}
