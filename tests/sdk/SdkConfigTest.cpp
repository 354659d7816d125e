/*
 * Writes override files to a temporary path and loads them into the static SDK configuration. A
 * good file is merged over the defaults first, and its values then serve as the witness: after
 * every bad file they must still be there, which shows that a refused file leaves nothing behind.
 * Loading returns an error text or nothing, so a true result means refusal.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "sdk/SdkConfig.h"

TEST(SdkConfig, OverridesMergeKeyByKeyAndBadFilesKeepThePrevious) {
    sdk::SdkConfig::Reset();
    // The process id keeps test runs in parallel from writing to the same file.
    auto path = std::filesystem::temp_directory_path() / ("xs-sdk-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // loaded. Each write replaces the previous content.
    auto write = [&](const char* text) { std::ofstream(path) << text; };

    write(R"({"remoteConfig": {"latencyMs": 1}, "device": {"vpn": true}, "consent": {"autoAnswerSeconds": 2}})");
    ASSERT_FALSE(sdk::SdkConfig::LoadOverrides(path.string()));
    sdk::Json rc = sdk::SdkConfig::Section("remoteConfig");
    EXPECT_EQ(rc["latencyMs"], 1);
    EXPECT_TRUE(rc.contains("timeoutMs"));  // the shipped default stays
    EXPECT_EQ(sdk::SdkConfig::Section("device")["vpn"], true);

    struct Case {
        const char* text;
        const char* where;  // what the error must name besides the file
    };
    // Covers syntax, the shape of the file, unknown names and wrong types or ranges. For example,
    // 3000000000 is whole but exceeds 2147483647, the largest 32-bit signed integer, and
    // "latencyMS" fails on its last letter alone.
    const Case bad[] = {
        {"{ nope", "malformed JSON"},
        {"[1]", "object of sections"},
        {R"({"firebse": {}})", "\"firebse\""},
        {R"({"device": 3})", "device: expected an object"},
        {R"({"consent": {"latencyMs": "slow"}})", "consent.latencyMs: expected a whole number"},
        {R"({"consent": {"latencyMs": -1}})", "consent.latencyMs"},
        {R"({"consent": {"latencyMs": 3000000000}})", "consent.latencyMs"},
        {R"({"consent": {"latencyMs": 1.5}})", "consent.latencyMs"},
        {R"({"consent": {"autoAnswerSeconds": 1e300}})", "consent.autoAnswerSeconds"},
        {R"({"consent": {"latencyMS": 1}})", "consent.latencyMS: unknown key"},
        {R"({"consent": {"answer": "Decline"}})", "consent.answer: expected one of"},
        {R"({"device": {"vpn": "yes"}})", "device.vpn"},
        {R"({"firebase": {"messaging": {"permission": 1}}})", "firebase.messaging.permission"},
        {R"({"adjust": {"attribution": []}})", "adjust.attribution: expected an object"},
        {R"({"remoteConfig": {"source": null}})", "remoteConfig.source"},
        // A good section beside a bad one is not taken either.
        {R"({"device": {"vpn": false}, "adjust": {"latencyMs": true}})", "adjust.latencyMs"},
    };
    for (const Case& c : bad) {
        write(c.text);
        auto error = sdk::SdkConfig::LoadOverrides(path.string());
        ASSERT_TRUE(error) << c.text;
        EXPECT_NE(error->find(path.string()), std::string::npos) << *error;
        EXPECT_NE(error->find(c.where), std::string::npos) << *error;
        // In the last case the file holds a valid false for this key, so true here proves that no
        // section is applied before all are checked.
        EXPECT_EQ(sdk::SdkConfig::Section("device")["vpn"], true) << c.text;
        EXPECT_EQ(sdk::SdkConfig::Section("consent")["autoAnswerSeconds"], 2) << c.text;
    }
    EXPECT_TRUE(sdk::SdkConfig::LoadOverrides("/no/such/file.json"));

    // Null where the default is null means "detect" again.
    write(R"({"device": {"vpn": null}})");
    ASSERT_FALSE(sdk::SdkConfig::LoadOverrides(path.string()));
    // The true loaded earlier is gone, and the key is absent rather than present with a null
    // value.
    EXPECT_FALSE(sdk::SdkConfig::Section("device").contains("vpn"));
    std::filesystem::remove(path);
    // Later tests in the same process share this configuration.
    sdk::SdkConfig::Reset();
}
