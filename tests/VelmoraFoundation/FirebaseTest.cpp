#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FrameworkFixture.h"
#include "engine/core/Log.h"
#include "sdk/DeviceStandIn.h"

using namespace VelmoraFoundation;
using frameworktest::FrameworkTest;

namespace {
FirebaseManager& Firebase() { return FirebaseManager::Instance(); }

std::vector<std::string> Names(const std::vector<nlohmann::ordered_json>& lines) {
    std::vector<std::string> names;
    for (const auto& line : lines) names.push_back(line["name"]);
    return names;
}

// Keeps a JSON text on disk while the object lives, to serve as the remote config source. The file
// name varies only by process id, so two objects alive at once would share one file and the first
// destroyed would delete it for both.
class RemoteDocument {
public:
    explicit RemoteDocument(const std::string& text) {
        path = std::filesystem::temp_directory_path() / ("xs-rc-" + std::to_string(::getpid()) + ".json");
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the path is used.
        std::ofstream(path) << text;
    }
    ~RemoteDocument() { std::filesystem::remove(path); }
    std::filesystem::path path;
};
}  // namespace

class FirebaseThreads : public FrameworkTest {
protected:
    void SetUp() override { AnalyticsManager::Instance().Initialize(); }
    // Starts Firebase with the game's defaults handed over, and lets the fetch finish.
    void StartWithRemoteConfig(const std::string& source) {
        // Repeats SetUp() because NewRun() resets the analytics manager, and looping tests come
        // here after it.
        AnalyticsManager::Instance().Initialize();
        // Override() merges into the section, so a forced outcome set earlier stays in force
        // beside the source.
        Override("remoteConfig", {{"source", source}});
        Firebase().InitializeFirebaseRemoteConfig({{"interstitial_interval_seconds", int64_t(15)}});
        Firebase().Initialize(false);
        Settle();
    }
};

TEST_F(FirebaseThreads, ReplaysInArrivalOrderAfterStartUp) {
    Firebase().SetFirebaseProperty("last_level", "0.0");
    Firebase().LogFirebaseEvent("level_start", {{"level", "0.0"}});
    Firebase().SetFirebaseUserId("first");
    Firebase().LogFirebaseEvent("level_passed", {{"level", "0.0"}});
    Firebase().SetFirebaseUserId("second");
    Firebase().LogCrashlytics("line");
    Firebase().SetCrashlyticsCustomKey("key", "value");
    Settle();
    EXPECT_TRUE(sink.Of("firebase").empty());  // nothing before start-up

    Firebase().Initialize(false);
    Settle();
    ASSERT_TRUE(Firebase().IsInitialized());
    // Order holds among the events only: the property was set before both of them, yet it follows
    // them, and two user ids leave a single line.
    EXPECT_EQ(Names(sink.Of("firebase")), (std::vector<std::string>{"firebase_initialized", "firebase_error", "level_start",
                                                                     "level_passed", "last_level", "user_id"}));
    EXPECT_EQ(sink.Of("firebase", "user_id")[0]["value"], "second");
    EXPECT_EQ(Names(sink.Of("crashlytics")),
              (std::vector<std::string>{"report_uncaught_exceptions_as_fatal", "log", "key", "user_id"}));
}

TEST_F(FirebaseThreads, DependencyFailureKeepsQueuingOnDefaults) {
    Override("firebase", {{"dependencyStatus", "UnavailableMissing"}});
    engine::LogCapture log;
    Firebase().LogFirebaseEvent("level_start", {});
    Firebase().InitializeFirebaseRemoteConfig({});
    Firebase().Initialize(true);
    Settle();
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(Firebase().IsInitialized());
    // Lines() takes in every channel, so the event queued above must not have slipped out
    // anywhere.
    EXPECT_TRUE(sink.Lines().empty());
    EXPECT_EQ(sdk::firebase::RemoteConfig::SourceReads(), 0);
    // The map handed over was empty, so this true comes from defaults the framework holds itself.
    EXPECT_TRUE(Firebase().GetRCBoolValue("admob_enabled"));
}

TEST_F(FirebaseThreads, GettersReadLocalDefaultsBeforeReadiness) {
    // Initialize() is never called here, so each answer below comes from local values.
    Firebase().InitializeFirebaseRemoteConfig({{"native_ads_enabled", true}, {"text_number", std::string("42")}, {"bad", std::string("abc")}});
    EXPECT_TRUE(Firebase().GetRCBoolValue("admob_enabled"));
    EXPECT_FALSE(Firebase().GetRCBoolValue("no_such_key"));
    EXPECT_EQ(Firebase().GetRCStringValue("vlm_enabled_mediations"), R"(["Admob","Max","Yandex"])");
    EXPECT_EQ(Firebase().GetRCLongValue("vlm_interstitial_interval_in_seconds"), 15);
    // Text is converted on reading: "42" gives 42, while "abc" has no number in it and gives 0.
    EXPECT_EQ(Firebase().GetRCLongValue("text_number"), 42);
    EXPECT_EQ(Firebase().GetRCLongValue("bad"), 0);  // converts, never throws
    EXPECT_EQ(Firebase().GetRCStringValue("no_such_key"), "");
    EXPECT_TRUE(VLMData::IsMediationEnabled(AdPlatform::Yandex));
}

TEST_F(FirebaseThreads, FetchOutcomesSetTheFlagThenCallBackThenSendTheEvent) {
    // The document says 30 and the default is 15, so the value read at the end tells which of them
    // won.
    RemoteDocument doc(R"({"vlm_interstitial_interval_in_seconds": 30})");
    struct Case {
        std::string forced;
        bool success;
        std::string reason;
    };
    // The empty string forces nothing and lets the document be read. The reason is not always the
    // forced name: "notCompleted" is reported as "task_not_completed".
    for (const Case& c : std::vector<Case>{{"", true, ""},
                                           {"failure", false, "Failure"},
                                           {"pending", false, "Pending"},
                                           {"notCompleted", false, "task_not_completed"}}) {
        NewRun();
        // Preferences outlive NewRun(), so they are cleared to make each case a first launch.
        engine::PlayerPrefs::DeleteAll();
        Override("remoteConfig", {{"forceOutcome", c.forced}});
        std::vector<std::string> order;
        auto eventsSent = [&] {
            int n = 0;
            for (auto& line : sink.Of("firebase", "event")) n += line["name"] == "remote_config_fetch_completed";
            return n;
        };
        // The sink still holds the events of earlier cases, so this case is judged by the
        // increase: exactly one more.
        int sentBefore = eventsSent();
        // Must be added before the start, or the fetch could finish unheard. It refers to locals
        // of this pass, so it must not be called once the pass is over.
        Firebase().OnRemoteConfigFetchCompleted.Add([&](bool success) {
            EXPECT_EQ(success, c.success);
            EXPECT_EQ(Firebase().IsRemoteConfigFetched(), c.success);
            EXPECT_EQ(Firebase().IsRemoteConfigFetchError(), !c.success);
            EXPECT_EQ(eventsSent(), sentBefore) << c.forced;  // the event comes after the callback
            order.push_back("callback");
        });
        StartWithRemoteConfig(doc.path.string());
        // The checks inside the handler count only if it ran; without this, a callback that never
        // came would pass unnoticed.
        ASSERT_EQ(order.size(), 1u) << c.forced;
        nlohmann::ordered_json event;
        // Runs to the end and keeps the last match, which is this case's event and not an earlier
        // one's.
        for (auto& line : sink.Of("firebase", "event"))
            if (line["name"] == "remote_config_fetch_completed") event = line;
        ASSERT_EQ(eventsSent(), sentBefore + 1) << c.forced;
        // The flag travels as the text "True" or "False", not as a JSON boolean, while the time is
        // a real number.
        EXPECT_EQ(event["params"]["success"], c.success ? "True" : "False");
        EXPECT_TRUE(event["params"]["time_since_startup"].is_number_float());
        EXPECT_EQ(event["params"].contains("failed_reason"), !c.success);
        if (!c.success) {
            EXPECT_EQ(event["params"]["failed_reason"], c.reason);
        }
        EXPECT_EQ(Firebase().GetRCLongValue("vlm_interstitial_interval_in_seconds"), c.success ? 30 : 15) << c.forced;
    }
}

TEST_F(FirebaseThreads, BadRemoteDocumentsAreNamedAndDefaultsStay) {
    // The first text is not JSON at all; the other two parse, but only an object will do as a
    // document.
    for (const char* text : {"{ not json", "[1, 2]", "\"text\""}) {
        NewRun();
        RemoteDocument doc(text);
        // A fresh capture for each pass, so a message about an earlier text cannot satisfy the
        // check.
        engine::LogCapture log;
        StartWithRemoteConfig(doc.path.string());
        EXPECT_TRUE(Firebase().IsRemoteConfigFetchError()) << text;
        EXPECT_TRUE(log.Contains(doc.path.string())) << text;
        EXPECT_EQ(Firebase().GetRCLongValue("vlm_interstitial_interval_in_seconds"), 15) << text;
    }
    NewRun();
    engine::LogCapture log;
    StartWithRemoteConfig("/no/such/remote.json");
    EXPECT_TRUE(log.Contains("/no/such/remote.json"));
    EXPECT_TRUE(Firebase().IsRemoteConfigFetchError());
}

TEST_F(FirebaseThreads, EnabledMediationsFollowEachSuccessfulFetch) {
    EXPECT_TRUE(VLMData::IsMediationEnabled(AdPlatform::Admob));
    // The list is a string that itself holds JSON, hence the escaped quotes, and "false" is text
    // that must still read as a boolean. The unknown network name must not spoil the valid one
    // beside it.
    RemoteDocument doc(R"({"vlm_enabled_mediations": "[\"Max\", \"NotANetwork\"]", "admob_enabled": "false"})");
    StartWithRemoteConfig(doc.path.string());
    EXPECT_TRUE(VLMData::IsMediationEnabled(AdPlatform::Max));
    // The fetched list replaces the default one instead of adding to it, so Admob, enabled above,
    // is now off.
    EXPECT_FALSE(VLMData::IsMediationEnabled(AdPlatform::Admob));
    EXPECT_FALSE(VLMData::AdmobEnabled());
}

TEST(EnabledMediations, OnlyAnArrayOfNamesEnablesNetworks) {
    using Set = std::set<AdPlatform>;
    // The number is skipped without losing the rest. "max" adds nothing new, as the set already
    // has Max.
    EXPECT_EQ(VLMData::ParseEnabledMediations(R"(["Max", 3, "max", "Yandex"])"), (Set{AdPlatform::Max, AdPlatform::Yandex}));
    EXPECT_EQ(VLMData::ParseEnabledMediations(""), Set{});
    engine::LogCapture log;
    // Not arrays, the last spliced to add a key if the text were wrapped into an object.
    for (const char* text : {"nope", R"({"items": ["Max"]})", R"([], "items": ["Admob"])"}) {
        EXPECT_EQ(VLMData::ParseEnabledMediations(text), Set{}) << text;
        EXPECT_TRUE(log.Contains("Failed to parse enabled mediations")) << text;
    }
}

TEST_F(FirebaseThreads, OneRequestPerTenMinutes) {
    RemoteDocument doc(R"({"vlm_latest_version": "9.9.9"})");
    // The clock counts milliseconds: 9 minutes are 540,000 and 11 are 660,000, either side of the
    // 600,000 limit.
    sdk::StandInClock::SetForTests(1'000'000'000'000);
    StartWithRemoteConfig(doc.path.string());
    Firebase().FetchRemoteConfig();  // the run's one fetch is done
    Settle();
    EXPECT_EQ(sdk::firebase::RemoteConfig::SourceReads(), 1);

    NewRun();  // next launch, 9 minutes later: the cached document, no request
    sdk::StandInClock::SetForTests(1'000'000'000'000 + 9 * 60'000);
    StartWithRemoteConfig(doc.path.string());
    EXPECT_EQ(sdk::firebase::RemoteConfig::SourceReads(), 0);
    EXPECT_EQ(VLMData::LatestVersion(), "9.9.9");

    NewRun();
    // Eleven minutes after the request but only two after the cached launch, so using the cache
    // must not start the ten minutes anew.
    sdk::StandInClock::SetForTests(1'000'000'000'000 + 11 * 60'000);
    StartWithRemoteConfig(doc.path.string());
    EXPECT_EQ(sdk::firebase::RemoteConfig::SourceReads(), 1);
}

TEST_F(FirebaseThreads, NotificationPermissionAskedUntilTheFirstRefusal) {
    Override("firebase", {{"messaging", {{"permission", "deny"}}}});
    Firebase().Initialize(true);
    Settle();
    EXPECT_EQ(sink.Of("messaging", "permission_prompt").size(), 1u);
    EXPECT_TRUE(VLMData::IsUserDeniedNotificationPermission());

    NewRun();
    Firebase().Initialize(true);
    Settle();
    // The sink keeps the first run's prompt, so a count still at 1 means that no second one was
    // shown.
    EXPECT_EQ(sink.Of("messaging", "permission_prompt").size(), 1u);  // not asked again

    NewRun();
    // Removes the stored refusal, which leaves the device level as the only reason not to ask.
    engine::PlayerPrefs::DeleteAll();
    Override("device", {{"sdkInt", 32}});
    Firebase().Initialize(true);
    Settle();
    EXPECT_EQ(sink.Of("messaging", "permission_prompt").size(), 1u);  // level 32 needs no permission
}

TEST_F(FirebaseThreads, TimezoneTopicHasTheWholeHoursTowardZero) {
    // The half hours show the rounding: -12,600 seconds are -3.5 hours and give -3, where rounding
    // down would give -4.
    for (auto [offsetSeconds, topic] : std::vector<std::pair<int, std::string>>{
             {7 * 3600, "timezone_offset7"}, {-5 * 3600, "timezone_offset-5"},
             {5 * 3600 + 1800, "timezone_offset5"}, {-(3 * 3600 + 1800), "timezone_offset-3"}, {0, "timezone_offset0"}}) {
        NewRun();
        // Fixes the offset alone and leaves the time of day unset.
        FrameworkClock::SetForTests(std::nullopt, offsetSeconds);
        size_t before = sink.Of("messaging", "subscribe").size();
        Firebase().Initialize(true);
        Settle();
        auto topics = sink.Of("messaging", "subscribe");
        // Stops the test here if a topic is missing, since the next lines index past the old
        // count.
        ASSERT_EQ(topics.size(), before + 2) << topic;
        EXPECT_EQ(topics[before]["value"], "all");
        EXPECT_EQ(topics[before + 1]["value"], topic);
    }
}
