#include <gtest/gtest.h>

#include "SinkFixture.h"
#include "engine/core/Log.h"
#include "sdk/FirebaseStandIn.h"
#include "sdk/StandInClock.h"

using sdk::Parameter;

TEST(AnalyticsSink, LinesKeepKindsAndReplaceBadText) {
    SinkFile sink;
    sdk::StandInClock::SetForTests(1700000000123);
    // The byte 0xFF can never occur in UTF-8 and must come back as the replacement character, EF
    // BF BD. The quote and the line break are legal and must survive, without the break splitting
    // the record into two lines. The literal is in two parts because "b" is a hex digit and would
    // otherwise be read as part of the escape.
    const Parameter params[] = {{"level", "2.1"}, {"step", 2}, {"playTime", 3.0}, {"bad", "a\xff" "b\"\n"}};
    sdk::AnalyticsSink::Record("firebase", "event", "level_start", params);
    sdk::AnalyticsSink::RecordValue("adjust", "user_id", "user_id", "x", 13);
    // Given back before the first assertion, so a failing one cannot leave the fixed time set for
    // later tests.
    sdk::StandInClock::SetForTests(std::nullopt);

    auto lines = sink.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["ts"], 1700000000123);
    EXPECT_EQ(lines[0]["params"]["level"], "2.1");
    EXPECT_TRUE(lines[0]["params"]["step"].is_number_integer());
    // 3.0 must stay a floating-point number although its value is whole; written as 3 it would
    // come back as an integer.
    EXPECT_TRUE(lines[0]["params"]["playTime"].is_number_float());
    EXPECT_EQ(lines[0]["params"]["bad"], "a\xEF\xBF\xBD" "b\"\n");
    // A record without an error has no such key at all, rather than one holding zero.
    EXPECT_FALSE(lines[0].contains("error"));
    EXPECT_EQ(lines[1]["error"], 13);
    EXPECT_EQ(lines[1]["value"], "x");
    // Keys in a fixed order, so the file reads the same every run.
    std::vector<std::string> keys;
    for (auto& [key, value] : lines[0].items()) keys.push_back(key);
    // Alphabetical order would be kind, name, params, sink, ts, so this also fails if the keys get
    // sorted on the way.
    EXPECT_EQ(keys, (std::vector<std::string>{"ts", "sink", "kind", "name", "params"}));
}

TEST(AnalyticsSink, UnwritableFolderReportsOnceAndDrops) {
    engine::LogCapture log;
    // /proc belongs to the kernel and takes no new folders, so opening fails even for a privileged
    // user.
    EXPECT_FALSE(sdk::AnalyticsSink::Open("/proc/no-such-folder/analytics.jsonl"));
    EXPECT_FALSE(sdk::AnalyticsSink::Open("/proc/no-such-folder/analytics.jsonl"));
    // With no file open, recording and flushing must do nothing, and in particular must not log
    // another error; the count below covers both failed opens and these calls.
    sdk::AnalyticsSink::RecordValue("firebase", "user_id", "user_id", "x");
    sdk::AnalyticsSink::Flush();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(FirebaseStandIn, CollectionRules) {
    namespace A = sdk::firebase::Analytics;
    std::vector<Parameter> many;
    // 26 parameters, one more than the 25 that Firebase allows for an event.
    for (int i = 0; i < 26; ++i) many.emplace_back("p" + std::to_string(i), i);
    struct Case {
        std::string name;
        std::vector<Parameter> params;
        int code;
        std::string offending;
    };
    // Lengths are tested on both sides of a limit: a name of 40 characters passes and 41 fails, a
    // text value of 100 passes and 101 fails. The offending text is the event's name for a bad
    // name or too many parameters, but the parameter's name for a bad parameter, so the value that
    // is too long reports "p".
    for (const Case& c : std::vector<Case>{
             {"level_start", {{"level", "1.0"}}, A::ACCEPTED, ""},
             {std::string(40, 'a'), {}, A::ACCEPTED, ""},
             {std::string(41, 'a'), {}, A::INVALID_EVENT_NAME, std::string(41, 'a')},
             {"1level", {}, A::INVALID_EVENT_NAME, "1level"},
             {"level-start", {}, A::INVALID_EVENT_NAME, "level-start"},
             {"", {}, A::INVALID_EVENT_NAME, ""},
             {"firebase_initialized", {}, A::RESERVED_EVENT_NAME, "firebase_initialized"},
             {"ga_x", {}, A::RESERVED_EVENT_NAME, "ga_x"},
             {"e", {{"google_id", 1}}, A::RESERVED_PARAMETER_NAME, "google_id"},
             {"e", {{"_p", 1}}, A::INVALID_PARAMETER_NAME, "_p"},
             {"e", {{"p", std::string(100, 'x')}}, A::ACCEPTED, ""},
             {"e", {{"p", std::string(101, 'x')}}, A::PARAMETER_VALUE_TOO_LONG, "p"},
             {"e", many, A::TOO_MANY_PARAMETERS, "e"},
         }) {
        std::string offending;
        EXPECT_EQ(A::CheckEvent(c.name, c.params, &offending), c.code) << c.name;
        // Relies on ACCEPTED being zero: the offending text is compared only for refused events.
        if (c.code) {
            EXPECT_EQ(offending, c.offending) << c.name;
        }
    }
    EXPECT_EQ(A::CheckUserProperty(std::string(24, 'u'), std::string(36, 'v')), A::ACCEPTED);
    // One past the limit again: 24 characters pass for a property name and 36 for its value, 25
    // and 37 do not.
    EXPECT_EQ(A::CheckUserProperty(std::string(25, 'u'), ""), A::INVALID_USER_PROPERTY_NAME);
    EXPECT_EQ(A::CheckUserProperty("u", std::string(37, 'v')), A::USER_PROPERTY_VALUE_TOO_LONG);
    EXPECT_EQ(A::CheckUserProperty("firebase_u", ""), A::RESERVED_USER_PROPERTY_NAME);
}

TEST(FirebaseStandIn, RejectedEventIsRecordedWithTheBackendsError) {
    SinkFile sink;
    sdk::firebase::Analytics::LogEvent("firebase_initialized", {});
    sdk::firebase::Analytics::SetUserProperty("last_level", "2.1");
    auto lines = sink.Of("firebase");
    // Two calls make three lines: the refused event with its error, a firebase_error event that
    // carries the code and the refused name, and the user property, which is accepted.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "firebase_initialized");
    EXPECT_EQ(lines[0]["error"], 13);
    EXPECT_EQ(lines[1]["name"], "firebase_error");
    EXPECT_EQ(lines[1]["params"]["firebase_error"], 13);
    EXPECT_EQ(lines[1]["params"]["firebase_error_value"], "firebase_initialized");
    EXPECT_EQ(lines[2]["kind"], "user_property");
    EXPECT_FALSE(lines[2].contains("error"));
}
