/*
 * Drives the process-wide config through a real temporary file: one good load first, then a run of
 * rejected ones that must leave its result readable.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "sdk/SdkConfig.h"

TEST(SdkConfig, OverridesMergeKeyByKeyAndBadFilesKeepThePrevious) {
    sdk::SdkConfig::Reset();
    auto path = std::filesystem::temp_directory_path() / ("xs-sdk-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes when the statement ends, so the text is on disk before
    // LoadOverrides reads it.
    auto write = [&](const char* text) { std::ofstream(path) << text; };

    write(R"({"remoteConfig": {"latencyMs": 1}, "device": {"vpn": true}})");
    ASSERT_FALSE(sdk::SdkConfig::LoadOverrides(path.string()));
    sdk::Json rc = sdk::SdkConfig::Section("remoteConfig");
    EXPECT_EQ(rc["latencyMs"], 1);
    EXPECT_TRUE(rc.contains("timeoutMs"));  // the shipped default stays
    EXPECT_EQ(sdk::SdkConfig::Section("device")["vpn"], true);

    // In turn: malformed JSON, a root that is not an object, an unknown section name, and a
    // section holding a number.
    for (const char* bad : {"{ nope", "[1]", R"({"firebse": {}})", R"({"device": 3})"}) {
        write(bad);
        auto error = sdk::SdkConfig::LoadOverrides(path.string());
        ASSERT_TRUE(error) << bad;
        EXPECT_NE(error->find(path.string()), std::string::npos) << *error;
        EXPECT_EQ(sdk::SdkConfig::Section("device")["vpn"], true) << bad;
    }
    EXPECT_TRUE(sdk::SdkConfig::LoadOverrides("/no/such/file.json"));
    std::filesystem::remove(path);
    sdk::SdkConfig::Reset();
}
